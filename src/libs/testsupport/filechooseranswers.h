#pragma once

// Answers the file and folder choosers a test's actions open through
// Utils::DialogSeam, without a real chooser: each is kept as it was asked
// and answered with the next answer set up, in order; one run to its end at
// once, one opened beside the window from the event loop after the call
// has returned (never once its parent has gone), as a real chooser is. A chooser
// that opens with no answer set up fails the test, and so do answers left
// unused when the answers go: an action that was to ask for a file and
// asked for none would otherwise pass unseen. Nested answers take over
// from the outer ones while they last.

#include <utils/dialogs/dialogseam.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace TestSupport {

class FileChooserAnswers
{
public:
    // A chooser as it was asked and the answer it got.
    struct Asked
    {
        Utils::FileChooserRequest request;
        // The filter it was asked to show first (the request's
        // selectedFilter points into the caller, gone by now).
        QString selectedFilter;
        QStringList answer;
        // The widget it was asked over, null when it has gone since, and
        // whether that took the user's clicks then.
        QPointer<QWidget> parent;
        bool parentEnabled = false;
        // Opened beside the window (the caller went on) rather than run to
        // its end.
        bool beside = false;
    };

    FileChooserAnswers()
        : m_previous(Utils::dialogSeam())
        , m_outer(current())
    {
        current() = this;
        Utils::dialogSeam().chooseFiles = &chooseFiles;
        Utils::dialogSeam().openFileChooser = &openFileChooser;
    }

    ~FileChooserAnswers()
    {
        current() = m_outer;
        Utils::dialogSeam() = m_previous;
        if (!m_answers.isEmpty())
            fail("file chooser answers were set up that no chooser took: "
                 + QByteArray::number(m_answers.size()));
    }

    FileChooserAnswers(FileChooserAnswers const &) = delete;
    FileChooserAnswers &operator=(FileChooserAnswers const &) = delete;

    // Answers the next chooser with `path` (an empty one cancels it) and,
    // when given, the filter the user picked.
    void answerNext(QString const &path, QString const &selectedFilter = QString())
    {
        answerNext(path.isEmpty() ? QStringList() : QStringList { path }, selectedFilter);
    }
    // Answers the next chooser with several files (an open-several chooser).
    void answerNext(QStringList const &paths, QString const &selectedFilter = QString())
    {
        m_answers.append({ paths, selectedFilter });
    }
    // The next chooser is cancelled.
    void cancelNext() { answerNext(QStringList()); }

    QList<Asked> const &asked() const { return m_asked; }
    int count() const { return m_asked.size(); }
    Asked const &last() const { return m_asked.last(); }
    // Answers set up that no chooser has taken yet.
    int pending() const { return m_answers.size(); }

    // The answers that take the next chooser (the innermost), null when
    // none live: for helpers whose callers may have nested answers of
    // their own.
    static FileChooserAnswers *answering() { return current(); }

private:
    struct Answer
    {
        QStringList paths;
        QString selectedFilter;
    };

    static FileChooserAnswers *&current()
    {
        static FileChooserAnswers *answers = nullptr;
        return answers;
    }

    // Fails the running test; outside of one (a fixture going at the end)
    // says so loudly instead.
    static void fail(QByteArray const &reason)
    {
        if (QTest::currentTestFunction() && !QTest::currentTestFailed())
            QTest::qFail(reason.constData(), __FILE__, __LINE__);
        else if (!QTest::currentTestFunction())
            std::fprintf(stderr, "FileChooserAnswers: %s\n", reason.constData());
    }

    // Keeps the chooser as asked and takes the next answer for it.
    static QStringList take(QWidget *parent, Utils::FileChooserRequest const &request, bool beside)
    {
        FileChooserAnswers *answers = current();
        Asked asked { request,
                      request.selectedFilter ? *request.selectedFilter : QString(),
                      QStringList(),
                      parent,
                      parent && parent->isEnabled(),
                      beside };
        asked.request.selectedFilter = nullptr;
        if (answers->m_answers.isEmpty()) {
            answers->m_asked.append(asked);
            fail("a file chooser opened with no answer set up: " + request.caption.toUtf8());
            return QStringList();
        }
        Answer const answer = answers->m_answers.takeFirst();
        asked.answer = answer.paths;
        answers->m_asked.append(asked);
        if (request.selectedFilter && !answer.paths.isEmpty() && !answer.selectedFilter.isEmpty())
            *request.selectedFilter = answer.selectedFilter;
        return answer.paths;
    }

    static QStringList chooseFiles(QWidget *parent, Utils::FileChooserRequest const &request)
    {
        return take(parent, request, false);
    }

    static void openFileChooser(QWidget *parent, Utils::FileChooserRequest const &request,
                                std::function<void(QStringList const &)> chosen)
    {
        QStringList const answer = take(parent, request, true);
        QObject *context = parent ? static_cast<QObject *>(parent) : QCoreApplication::instance();
        QTimer::singleShot(0, context, [chosen, answer]() {
            if (chosen)
                chosen(answer);
        });
    }

    Utils::DialogSeam m_previous;
    FileChooserAnswers *m_outer;
    QList<Answer> m_answers;
    QList<Asked> m_asked;
};

} // namespace TestSupport
