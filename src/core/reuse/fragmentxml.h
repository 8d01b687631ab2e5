#pragma once

#include "core/reuse/fragment.h"

#include <QByteArray>
#include <QString>

// A fragment as a piece of the test document: the root "test" marked with the kind of items it
// carries ("fragment"), the scales its answers name and the answer sets as the document writes
// scales, then the items as the document writes groups, lists, questions and options. Written
// by the document's own writer (windows-1251), so any reader of test documents reads it.
namespace FragmentXml {

// What the clipboard calls a fragment besides its plain text.
inline constexpr const char *MimeType = "application/x-kvizmara-fragment";

// Throws OperationError when the document cannot be written.
QByteArray write(const Fragment &fragment);

// The fragment in bytes as write() gives them, or in any encoding a declaration names. Anything
// else (no XML, another document, a fragment without items) throws OperationError with a text
// the author is shown; nothing of it is half read.
Fragment read(const QByteArray &bytes);

// The same from text that reached the clipboard as text: the declaration's encoding no longer
// holds, the characters do.
Fragment readText(const QString &text);

}
