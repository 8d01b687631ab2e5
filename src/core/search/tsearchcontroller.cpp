#include "core/search/tsearchcontroller.h"

#include <QSqlQuery>
#include <QStringView>
#include <vector>

namespace {

// The hash of a text as it reads trimmed and case-folded, worked out character by character so
// that no folded copy is made: two texts equal without regard to case hash alike.
quint64 foldedHash(QStringView text)
{
    quint64 hash = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        hash = hash * 1000003u + QChar::toCaseFolded(c);
    }
    return hash;
}

// The trimmed texts already shown, looked up by their folded hash: open addressing over a table
// at least twice as large as anything it may hold, so a look-up touches a slot or two.
class ShownTexts
{
public:
    explicit ShownTexts(qsizetype capacity)
    {
        int bits = 4;
        while ((qsizetype(1) << bits) < 2 * capacity)
            ++bits;
        m_slots.assign(size_t(1) << bits, -1);
        m_mask = (size_t(1) << bits) - 1;
        m_shift = 64 - bits;
    }

    // True when the text was not there yet (it is then added).
    bool add(QStringView trimmed)
    {
        const quint64 hash = foldedHash(trimmed);
        // The top bits of a Fibonacci multiple spread hashes that differ only in low bits.
        for (size_t slot = size_t((hash * 0x9E3779B97F4A7C15ull) >> m_shift);; slot = (slot + 1) & m_mask) {
            const qsizetype entry = m_slots[slot];
            if (entry < 0) {
                m_slots[slot] = m_texts.size();
                m_texts.append(trimmed);
                m_hashes.append(hash);
                return true;
            }
            if (m_hashes.at(entry) == hash && m_texts.at(entry).compare(trimmed, Qt::CaseInsensitive) == 0)
                return false;
        }
    }

private:
    std::vector<qsizetype> m_slots;
    size_t m_mask = 0;
    int m_shift = 0;
    QList<QStringView> m_texts;
    QList<quint64> m_hashes;
};

}

QList<SearchItem> filterItems(const QList<SearchItem> &items, const QString &editText)
{
    const QString wanted = editText.trimmed();
    QList<SearchItem> visible;
    // Equal texts are found through a hash of their trimmed, case-folded form, so one look-up per
    // item replaces comparing each item with every one kept before it.
    ShownTexts shown(items.size());
    for (const SearchItem &item : items) {
        if (!wanted.isEmpty() && !item.text.contains(wanted, Qt::CaseInsensitive))
            continue;
        if (!shown.add(QStringView(item.text).trimmed()))
            continue;
        SearchItem copy;
        copy.key = item.key;
        copy.text = item.text;
        visible.append(copy);
    }
    return visible;
}

void TSearchController::LoadItems()
{
    readRows([this](const QSqlQuery &, SearchItem &item) { m_items.append(item); });
}

bool TSearchController::Execute(const SearchPicker &picker)
{
    if (!picker) {
        Cancelled();
        return false;
    }
    return picker(*this);
}
