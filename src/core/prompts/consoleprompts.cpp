/*
 * Answers prompts with nobody at the keyboard: text goes to one stream, confirmations get the
 * reply fixed at construction, and requests for a value or a file come back as cancelled. Messages
 * and the progress bar share that stream, so m_drawnPercent remembers whether an unfinished bar
 * line is standing there, with -1 for none. say() and ProgressDone() both end such a line and
 * reset the mark.
 */
#include "core/prompts/consoleprompts.h"

#include <unistd.h>

// A null out is tested before fileno() sees it; m_terminal is then false, so the drawing code
// needs no null check of its own.
ConsolePrompts::ConsolePrompts(bool answerYes, std::FILE *out)
    : m_answerYes(answerYes), m_out(out), m_terminal(out && ::isatty(::fileno(out)))
{
}

void ConsolePrompts::say(const QString &text)
{
    if (!m_out)
        return;
    if (m_drawnPercent >= 0)
        std::fputs("\n", m_out);
    // Forgetting the percentage makes the next step redraw the bar below the message even if the
    // figure has not changed.
    m_drawnPercent = -1;
    std::fputs(text.toLocal8Bit().constData(), m_out);
    std::fputs("\n", m_out);
    std::fflush(m_out);
}

bool ConsolePrompts::confirm(const QString &, const QString &text)
{
    say(text + (m_answerYes ? QStringLiteral(" — да") : QStringLiteral(" — нет")));
    return m_answerYes;
}

void ConsolePrompts::error(const QString &caption, const QString &text)
{
    ++m_errors;
    say(caption + QStringLiteral(": ") + text);
}

void ConsolePrompts::warning(const QString &caption, const QString &text)
{
    say(caption + QStringLiteral(": ") + text);
}

void ConsolePrompts::information(const QString &, const QString &text)
{
    say(text);
}

std::optional<QString> ConsolePrompts::inputText(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

void ConsolePrompts::setBusy(bool)
{
}

void ConsolePrompts::ProgressStart(const QString &caption, int maximum)
{
    m_caption = caption;
    m_maximum = maximum;
    m_position = 0;
    m_drawnPercent = -1;
    drawBar();
}

void ConsolePrompts::ProgressStep()
{
    ++m_position;
    drawBar();
}

void ConsolePrompts::ProgressDone()
{
    // With no bar standing this prints nothing, so a repeated call, such as the one
    // ExportCommand's guard makes after publishing, is harmless.
    if (m_terminal && m_drawnPercent >= 0) {
        m_position = m_maximum;
        drawBar();
        std::fputs("\n", m_out);
        std::fflush(m_out);
    }
    m_drawnPercent = -1;
}

void ConsolePrompts::drawBar()
{
    if (!m_terminal || m_maximum <= 0)
        return;
    // The product is taken in 64 bits because position times 100 can overflow an int, and the
    // clamp keeps both fill counts from going negative when there are more steps than the maximum.
    // Step 7 of 9 gives 77 percent, hence 23 '#' and 7 '.'.
    const int percent = qBound(0, int(qint64(m_position) * 100 / m_maximum), 100);
    if (percent == m_drawnPercent)
        return;
    m_drawnPercent = percent;
    const int filled = percent * 30 / 100;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(30 - filled, '.');
    std::fprintf(m_out, "\r%s [%s] %3d%%", m_caption.toLocal8Bit().constData(), bar.constData(), percent);
    std::fflush(m_out);
}

void ConsolePrompts::ShowWaitMessage(bool show, const QString &message)
{
    if (show && !message.isEmpty())
        say(message);
}

void ConsolePrompts::ShowErrorLog(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    say(QStringLiteral("Внимание! В процессе выполнения операции были обнаружены следующие ошибки:"));
    for (const QString &line : lines)
        say(line);
}

void ConsolePrompts::setMainWindowEnabled(bool)
{
}

QString ConsolePrompts::openFileName(const QString &)
{
    return QString();
}

QString ConsolePrompts::saveFileName(const QString &, const QString &, const QString &)
{
    return QString();
}

std::optional<QString> ConsolePrompts::chooseItem(const QString &, const QString &, const QStringList &, int)
{
    return std::nullopt;
}
