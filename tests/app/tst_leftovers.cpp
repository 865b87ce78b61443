#include "App.h"
#include "CopyCommands.h"
#include "MainWindowFixture.h"
#include "OpenCommand.h"
#include "PictureReplacement.h"
#include "ProcessIdentity.h"
#include "ScriptedPlatform.h"
#include "SteppedChild.h"
#include "TemporaryJournal.h"
#include "TestTheme.h"
#include "TextFileSaver.h"
#include "ThemeCopier.h"
#include "VersionCheck.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// What a killed run was making in the user's folders goes at the next start, and only that; a
// copy told to end by a signal removes what it made before the program ends.
//
// The work runs in a child: this test program started again with "--child". A save or a
// replacement stops when its new file reaches a file-size limit (the signal that follows parks
// the child there); a copy stops itself once it is under way. The child says "ready" at that
// point, and the test sends its signal. A replacement can also be run step by step (see
// SteppedChild), to be killed between any two of its renames.

namespace
{
constexpr char kChild[] = "--child";
constexpr rlim_t kFileLimit = 64 * 1024;
constexpr int kCopiedFiles = 2000;
const QByteArray kReady = "ready\n";
const QByteArray kUsersBytes = "the user's own";

// ---- The child's side

void say(const char* line)
{
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line, std::strlen(line));
}

extern "C" void parkHere(int)
{
    say("ready\n");
    for (;;)
        ::pause();
}

// The first write past the limit parks the process in the middle of the work.
void parkAtFileLimit()
{
    const struct rlimit limit {
        kFileLimit, kFileLimit
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    struct sigaction action {
    };
    action.sa_handler = parkHere;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

// Says "ready" and stops the whole process once the copy has copied a few items.
class StoppingPlatform : public ScriptedPlatform
{
public:
    void followJob(QWidget* parent, const JobRequest& request, BackgroundJob& job) override
    {
        while (job.itemsDone() < 20 && !job.isFinished())
            QThread::msleep(1);
        say(job.isFinished() ? "finished too soon\n" : "ready\n");
        ::raise(SIGSTOP);
        ScriptedPlatform::followJob(parent, request, job);
    }
};

// Copies the theme into the folder as Save Copy of Theme does, in a program that handles the
// termination signals as Vellumary does.
int copyTheme(int argc, char* argv[], const QString& theme, const QString& destination)
{
    QApplication application(argc, argv);
    auto platform = std::make_shared<StoppingPlatform>();
    ScriptedPlatform::install(platform);
    VersionCheck::setMakerSite(QUrl());
    App app;
    app.endOnTerminationSignals();
    app.start();
    platform->folderAnswers.enqueue(theme);
    app.mainWindow()->findChild<OpenCommand*>()->chooseTheme();
    QTimer::singleShot(0, &app, [&] {
        app.mainWindow()->findChild<CopyCommands*>()->saveThemeCopyTo(destination);
    });
    return QApplication::exec();
}

// From here on, hard links fail in this process as on a file system without them (FAT, many
// network shares): with EPERM.
bool denyHardLinks()
{
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, __u32(offsetof(seccomp_data, nr)))};
    for (const long call : {
#ifdef SYS_link
             long(SYS_link),
#endif
             long(SYS_linkat)}) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, __u32(SECCOMP_RET_ERRNO | EPERM)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, __u32(SECCOMP_RET_ALLOW)));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Replaces the picture once the test, which steps the child, is watching; exit code 0 once
// replaced.
int replaceStepwise(bool withoutLinks, const QString& picture, const QString& replacement)
{
    if (withoutLinks && !denyHardLinks())
        return 2;
    ::raise(SIGSTOP);
    const PictureReplacement::Outcome outcome =
        PictureReplacement::replaceWithCopy(picture, replacement);
    if (!outcome.replaced)
        std::fprintf(stderr, "not replaced: %s\n", qPrintable(outcome.error));
    return outcome.replaced ? 0 : 1;
}

int runChild(int argc, char* argv[])
{
    const QByteArray job = argv[2];
    const QString first = QFile::decodeName(argv[3]);
    const QString second = argc > 4 ? QFile::decodeName(argv[4]) : QString();
    if (job == "copy")
        return copyTheme(argc, argv, first, second);
    QCoreApplication application(argc, argv);
    if (job.startsWith("replace-stepwise"))
        return replaceStepwise(job.endsWith("without-links"), first, second);
    parkAtFileLimit();
    if (job == "save")
        saveFileAtomically(first, QByteArray(qsizetype(kFileLimit) * 4, 'x'));
    else
        PictureReplacement::replaceWithCopy(first, second);
    say("finished too soon\n");
    return 1;
}

// ---- The test's side

// The hidden items the program names as its own temporary items.
QStringList temporaryItems(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".vellumary-*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList journalEntries()
{
    return QDir(TemporaryJournal::folder()).entryList(QDir::Files | QDir::Hidden);
}

// Items a user made with names like the program's temporary ones; never in the journal. Their
// names, sorted.
QStringList addUsersLookalikes(const QString& folder)
{
    for (const char* kind : {"save", "replace"}) {
        QFile file(QDir(folder).filePath(QStringLiteral(".vellumary-%1-ABCDEF").arg(kind)));
        if (file.open(QIODevice::WriteOnly))
            file.write(kUsersBytes);
    }
    QDir(folder).mkpath(QStringLiteral(".vellumary-copy-ABCDEF/inside"));
    return temporaryItems(folder);
}

class Child
{
public:
    explicit Child(const QStringList& arguments) : m_stopsItself(arguments.first() == "copy")
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        QStringList{QString::fromLatin1(kChild)} + arguments);
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished();
        }
    }

    qint64 pid() const { return m_process.processId(); }

    // Whether the child reached the point where the test steps in.
    bool waitUntilReady()
    {
        const QDeadlineTimer deadline(60 * 1000);
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            m_process.waitForReadyRead(100);
        }
        if (m_process.readLine() != kReady)
            return false;
        // A signal sent before the child stopped would be handled before it stops, and the
        // child would then stay stopped.
        while (m_stopsItself && state() != 'T') {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(1);
        }
        return true;
    }

    // Sends the signal and lets a stopped child go on to receive it.
    void send(int signal) const
    {
        ::kill(pid_t(pid()), signal);
        ::kill(pid_t(pid()), SIGCONT);
    }

    bool waitForEnd() { return m_process.waitForFinished(60 * 1000); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    int exitCode() const { return m_process.exitCode(); }

private:
    // The child's state letter as the system shows it ('T': stopped).
    char state() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!stat.open(QIODevice::ReadOnly))
            return '?';
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        return nameEnd >= 0 && nameEnd + 2 < line.size() ? line.at(nameEnd + 2) : '?';
    }

    bool m_stopsItself;
    QProcess m_process;
};

// Where a job of the kind works, set up for it: the child's arguments and the folder where
// its temporary item appears.
struct Work {
    QStringList arguments;
    QString folder;
};

Work prepare(const QString& kind, TestTheme& theme, QTemporaryDir& elsewhere)
{
    if (kind == QLatin1String("save")) {
        const QString file = theme.addFile(QStringLiteral("style.css"), "body {}");
        return {{kind, file}, theme.path()};
    }
    if (kind == QLatin1String("replace")) {
        const QString picture = theme.addFile(QStringLiteral("logo.png"), "old picture");
        const QString replacement = QDir(elsewhere.path()).filePath(QStringLiteral("new.png"));
        // A whole picture, as only one that decodes completely may take the old one's place;
        // noise keeps it larger than the writes a paused child may make.
        QImage noise(400, 400, QImage::Format_RGB32);
        QRandomGenerator random(17);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate());
        noise.save(replacement, "PNG");
        return {{kind, picture, replacement}, theme.path()};
    }
    for (int i = 0; i < kCopiedFiles; ++i)
        theme.addFile(QStringLiteral("Folder%1/file%2.css").arg(i / 100).arg(i), "css");
    return {{kind, theme.path(), elsewhere.path()}, elsewhere.path()};
}
} // namespace

class TestLeftovers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QDir(TemporaryJournal::folder()).removeRecursively(); }

    void killedWork_leftoverRemovedAtNextStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("save") << "save";
        QTest::addRow("picture replacement") << "replace";
        QTest::addRow("theme copy") << "copy";
    }

    void killedWork_leftoverRemovedAtNextStart()
    {
        QFETCH(QString, kind);
        TestTheme theme;
        QTemporaryDir elsewhere;
        const Work work = prepare(kind, theme, elsewhere);
        const QStringList lookalikes = addUsersLookalikes(work.folder);
        const QMap<QString, QByteArray> themeBefore = [&] {
            QMap<QString, QByteArray> files;
            for (const QString& name : QDir(theme.path()).entryList(QDir::Files))
                files.insert(name, fileContents(theme.pathOf(name)));
            return files;
        }();

        Child child(work.arguments);
        QVERIFY(child.waitUntilReady());
        child.send(SIGKILL);
        QVERIFY(child.waitForEnd());
        const QStringList left = temporaryItems(work.folder);
        QCOMPARE(left.size(), lookalikes.size() + 1); // the killed run's item is still there

        const MainWindowFixture start;
        QCOMPARE(temporaryItems(work.folder), lookalikes);
        const QDir folder(work.folder);
        QCOMPARE(fileContents(folder.filePath(QStringLiteral(".vellumary-save-ABCDEF"))),
                 kUsersBytes);
        QCOMPARE(fileContents(folder.filePath(QStringLiteral(".vellumary-replace-ABCDEF"))),
                 kUsersBytes);
        QVERIFY(
            QFileInfo(folder.filePath(QStringLiteral(".vellumary-copy-ABCDEF/inside"))).isDir());
        for (auto file = themeBefore.cbegin(); file != themeBefore.cend(); ++file)
            QCOMPARE(fileContents(theme.pathOf(file.key())), file.value());
        QCOMPARE(journalEntries(), QStringList());
    }

    // Whatever step a replacement is killed at, the picture's name holds a whole picture, the
    // old one or the new, before the next start and after it; and the old one is never lost.
    void killedReplacement_pictureNameAlwaysHoldsAWholePicture_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addRow("backup as a second name") << "replace-stepwise";
        QTest::addRow("backup as a copy, where links fail") << "replace-stepwise-without-links";
    }

    void killedReplacement_pictureNameAlwaysHoldsAWholePicture()
    {
        QFETCH(QString, job);
        for (int killedAt = 1;; ++killedAt) {
            init();
            TestTheme theme;
            QTemporaryDir elsewhere;
            const QStringList arguments =
                prepare(QStringLiteral("replace"), theme, elsewhere).arguments;
            const QString& picture = arguments.at(1);
            const QString backup = theme.pathOf(QStringLiteral("logo_original.png"));
            const QByteArray oldBytes = fileContents(picture);
            const QByteArray newBytes = fileContents(arguments.at(2));
            const QStringList lookalikes = addUsersLookalikes(theme.path());
            const auto isWhole = [&](const QByteArray& bytes) {
                return bytes == oldBytes || bytes == newBytes;
            };
            const QByteArray where = "killed at name change " + QByteArray::number(killedAt);

            SteppedChild child(kChild, QStringList{job} + arguments.mid(1));
            QVERIFY(child.isReady());
            int step = 0;
            while (step < killedAt && child.toNextNameChange()) {
                ++step;
                const QByteArray at = "at name change " + QByteArray::number(step);
                QVERIFY2(isWhole(fileContents(picture)), at.constData());
            }
            if (step < killedAt) {
                // The child finished first: every step of the replacement has been killed at.
                QCOMPARE(child.exitCode(), 0);
                QVERIFY(killedAt > 2);
                QCOMPARE(fileContents(picture), newBytes);
                QCOMPARE(fileContents(backup), oldBytes);
                QCOMPARE(temporaryItems(theme.path()), lookalikes);
                QCOMPARE(journalEntries(), QStringList());
                return;
            }
            child.kill();

            TemporaryJournal::removeLeftovers();
            const QByteArray left = fileContents(picture);
            QVERIFY2(isWhole(left), where.constData());
            if (left == newBytes)
                QCOMPARE(fileContents(backup), oldBytes);
            QCOMPARE(temporaryItems(theme.path()), lookalikes);
            QCOMPARE(journalEntries(), QStringList());
        }
    }

    // A killed replacement's whole new picture is all there is of the picture once its name
    // holds nothing (as a run that renamed the old picture away first left it): the next start
    // gives it that name rather than removing it.
    void killedReplacement_wholePictureWhoseNameIsFree_takesItAtNextStart()
    {
        int freedNames = 0;
        for (int killedAt = 1;; ++killedAt) {
            init();
            TestTheme theme;
            QTemporaryDir elsewhere;
            const QStringList arguments =
                prepare(QStringLiteral("replace"), theme, elsewhere).arguments;
            const QString& picture = arguments.at(1);
            const QByteArray newBytes = fileContents(arguments.at(2));
            const QStringList lookalikes = addUsersLookalikes(theme.path());

            SteppedChild child(kChild,
                               QStringList{QStringLiteral("replace-stepwise")} + arguments.mid(1));
            QVERIFY(child.isReady());
            int step = 0;
            while (step < killedAt && child.toNextNameChange())
                ++step;
            if (step < killedAt)
                break;
            child.kill();
            if (temporaryItems(theme.path()) == lookalikes)
                continue; // the new picture had its name already
            ++freedNames;
            QVERIFY(QFile::remove(picture));

            TemporaryJournal::removeLeftovers();
            const QByteArray where = "killed at name change " + QByteArray::number(killedAt);
            QVERIFY2(fileContents(picture) == newBytes, where.constData());
            QCOMPARE(temporaryItems(theme.path()), lookalikes);
            QCOMPARE(journalEntries(), QStringList());
        }
        QVERIFY(freedNames > 0);
    }

    void finishedWork_leavesNoEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("save") << "save";
        QTest::addRow("picture replacement") << "replace";
        QTest::addRow("theme copy") << "copy";
    }

    void finishedWork_leavesNoEntry()
    {
        QFETCH(QString, kind);
        TestTheme theme;
        QTemporaryDir elsewhere;
        const QStringList arguments = prepare(kind, theme, elsewhere).arguments;
        if (kind == QLatin1String("save")) {
            QVERIFY(saveFileAtomically(arguments.at(1), "saved"));
        } else if (kind == QLatin1String("replace")) {
            QVERIFY(PictureReplacement::replaceWithCopy(arguments.at(1), arguments.at(2)).replaced);
        } else {
            ThemeCopier copier(arguments.at(1), arguments.at(2), QStringLiteral("copy"));
            QCOMPARE(copier.run().status, CopyWalk::Result::Status::Copied);
            QVERIFY(copier.place(nullptr));
            QCOMPARE(journalEntries(), QStringList()); // placed: its entry went with the staging
        }
        QCOMPARE(journalEntries(), QStringList());
    }

    // The killed run's item was removed, or replaced by a user's file of the same name.
    void changedLeftover_onlyItsEntryGoes_data()
    {
        QTest::addColumn<bool>("replacedByUser");
        QTest::addRow("removed") << false;
        QTest::addRow("replaced by a user's file") << true;
    }

    void changedLeftover_onlyItsEntryGoes()
    {
        QFETCH(bool, replacedByUser);
        TestTheme theme;
        QTemporaryDir elsewhere;
        const Work work = prepare(QStringLiteral("save"), theme, elsewhere);
        Child child(work.arguments);
        QVERIFY(child.waitUntilReady());
        child.send(SIGKILL);
        QVERIFY(child.waitForEnd());
        const QStringList left = temporaryItems(work.folder);
        QCOMPARE(left.size(), 1);
        QCOMPARE(journalEntries().size(), 1);
        const QString leftover = QDir(work.folder).filePath(left.first());
        if (replacedByUser) {
            // Made while the leftover still exists, so that it cannot get the leftover's inode.
            const QString users = theme.addFile(QStringLiteral("users.txt"), kUsersBytes);
            QVERIFY(::rename(QFile::encodeName(users).constData(),
                             QFile::encodeName(leftover).constData()) == 0);
        } else {
            QVERIFY(QFile::remove(leftover));
        }

        TemporaryJournal::removeLeftovers();
        QCOMPARE(fileContents(leftover), replacedByUser ? kUsersBytes : QByteArray("<unreadable>"));
        QCOMPARE(journalEntries(), QStringList());
    }

    void runningOwner_keepsItsItems()
    {
        TestTheme theme;
        QTemporaryDir elsewhere;
        const Work work = prepare(QStringLiteral("copy"), theme, elsewhere);
        Child child(work.arguments);
        QVERIFY(child.waitUntilReady()); // stopped in the middle of the copy, still running

        QByteArray mine = QFile::encodeName(theme.pathOf(QStringLiteral(".vellumary-save-XXXXXX")));
        const int descriptor = ::mkstemp(mine.data());
        QVERIFY(descriptor >= 0);
        ::close(descriptor);
        TemporaryJournal::Entry entry(mine);
        QCOMPARE(journalEntries().size(), 2);

        TemporaryJournal::removeLeftovers();
        QCOMPARE(temporaryItems(work.folder).size(), 1);
        QVERIFY(QFileInfo::exists(QFile::decodeName(mine)));
        QCOMPARE(journalEntries().size(), 2);
        entry.drop();
        QCOMPARE(journalEntries().size(), 1);
    }

    void signalDuringCopy_removesStagingAndEnds_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addRow("SIGTERM") << SIGTERM;
        QTest::addRow("SIGINT") << SIGINT;
    }

    void signalDuringCopy_removesStagingAndEnds()
    {
        QFETCH(int, signal);
        TestTheme theme;
        QTemporaryDir elsewhere;
        const Work work = prepare(QStringLiteral("copy"), theme, elsewhere);
        Child child(work.arguments);
        QVERIFY(child.waitUntilReady());
        QCOMPARE(temporaryItems(work.folder).size(), 1);

        child.send(signal);
        QVERIFY(child.waitForEnd());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(temporaryItems(work.folder), QStringList());
        QCOMPARE(journalEntries(), QStringList());
    }

    void processIdentity_hasEnded_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<bool>("ended");
        QTest::addRow("this process") << QByteArray() << false;
        QTest::addRow("its id, started at another time") << QByteArray("start") << true;
        QTest::addRow("its id, in an earlier boot") << QByteArray("boot") << true;
        QTest::addRow("on another machine") << QByteArray("machine") << false;
    }

    void processIdentity_hasEnded()
    {
        QFETCH(QByteArray, change);
        QFETCH(bool, ended);
        ProcessIdentity identity = ProcessIdentity::current();
        QCOMPARE(identity.pid, qint64(::getpid()));
        if (change == "start")
            identity.startTicks += 1;
        else if (change == "boot")
            identity.boot = "another boot";
        else if (change == "machine")
            identity = {"another machine", "another boot", identity.pid, 0};
        QCOMPARE(identity.hasEnded(), ended);
    }

    void endedProcess_hasEnded()
    {
        QProcess sleeper;
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(sleeper.waitForStarted());
        const std::optional<ProcessIdentity> identity = ProcessIdentity::of(sleeper.processId());
        QVERIFY(identity);
        QVERIFY(!identity->hasEnded());
        sleeper.kill();
        QVERIFY(sleeper.waitForFinished());
        QVERIFY(identity->hasEnded());
    }
};

int main(int argc, char* argv[])
{
    if (argc > 3 && std::strcmp(argv[1], kChild) == 0)
        return runChild(argc, argv);
    QApplication application(argc, argv);
    TestLeftovers test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_leftovers.moc"
