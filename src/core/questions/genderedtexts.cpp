#include "core/questions/genderedtexts.h"

void GenderedTexts::Open(const QString &male, const QString &female)
{
    m_male = male;
    m_female = female;
    m_femaleShown = false;
    m_memo = m_male;
    if (!female.trimmed().isEmpty())
        ShowFemale();
}

void GenderedTexts::ShowMale()
{
    if (!m_femaleShown)
        return;
    m_female = m_memo;
    m_memo = m_male;
    m_femaleShown = false;
}

void GenderedTexts::ShowFemale()
{
    if (m_femaleShown)
        return;
    m_male = m_memo;
    m_memo = m_female;
    m_femaleShown = true;
}
