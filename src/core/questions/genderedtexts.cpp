/*
 * Lets one memo stand in for whichever text is shown, so each switch stores the memo before
 * loading the other text.
 */
#include "core/questions/genderedtexts.h"

void GenderedTexts::open(const QString &male, const QString &female)
{
    m_male = male;
    m_female = female;
    // Reset before showFemale, which would otherwise return early on a reused object.
    m_femaleShown = false;
    m_memo = m_male;
    if (!female.trimmed().isEmpty())
        showFemale();
}

void GenderedTexts::showMale()
{
    if (!m_femaleShown)
        return;
    m_female = m_memo;
    m_memo = m_male;
    m_femaleShown = false;
}

void GenderedTexts::showFemale()
{
    if (m_femaleShown)
        return;
    m_male = m_memo;
    m_memo = m_female;
    m_femaleShown = true;
}
