#include "core/questions/listtitle.h"

bool EditListTitle(QString &title, const ListTitleEditor &editor)
{
    ListTitleState state;
    state.title = title;
    state.caption = title.trimmed().isEmpty() ? QStringLiteral("Создание списка")
                                              : QStringLiteral("Редактирование списка");
    const bool confirmed = editor && editor(state);
    title = state.title;
    return confirmed;
}
