/*
 * Picks the window's caption by whether the title is blank, then runs the editor; an empty editor
 * gives false.
 */
#include "core/questions/listtitle.h"

bool EditListTitle(ListTitleState &state, const ListTitleEditor &editor)
{
    state.caption = state.title.trimmed().isEmpty() ? QStringLiteral("Создание списка")
                                                    : QStringLiteral("Редактирование списка");
    return editor && editor(state);
}
