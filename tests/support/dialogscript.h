#pragma once

#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTest>
#include <optional>

// What every scripted dialog shares: answers are queued in order and each time the flow asks,
// the dialog takes the next one and records a line in `asked`. A dialog asked for with no answer
// left fails the running test (it appeared where the test expected none), and so does an answer
// never taken (the dialog never appeared): verifyAllUsed() checks that, and the script checks it
// again when it goes away, unless the test has failed already.
template <typename Answer>
class DialogScript
{
public:
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    // False, with the test failed, when an answer is left over.
    bool verifyAllUsed()
    {
        if (m_answers.isEmpty())
            return true;
        const QString message = QStringLiteral("%1: %2 scripted answer(s) never taken; the dialog did not appear")
                                    .arg(m_name)
                                    .arg(m_answers.size());
        m_answers.clear();
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        return false;
    }

    qsizetype pending() const { return m_answers.size(); }

    // One line per time the dialog was asked for, "kind|...".
    QStringList asked;

protected:
    explicit DialogScript(const QString &name) : m_name(name) {}
    ~DialogScript()
    {
        if (!QTest::currentTestFailed())
            verifyAllUsed();
    }

    void enqueue(const Answer &answer) { m_answers.enqueue(answer); }

    // The answer for this time the dialog is asked for; nothing, with the test failed, when the
    // script has none left.
    std::optional<Answer> next()
    {
        if (!m_answers.isEmpty())
            return m_answers.dequeue();
        const QString message = QStringLiteral("%1 was asked for with no scripted answer").arg(m_name);
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        return std::nullopt;
    }

private:
    QString m_name;
    QQueue<Answer> m_answers;
};
