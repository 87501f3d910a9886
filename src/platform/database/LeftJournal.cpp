#include "LeftJournal.h"

#include "DatabaseErrors.h"
#include "Accounts.h"
#include "FileErrors.h"
#include "OpenedFile.h"
#include "Turnable.h"
#include "HeldName.h"
#include "LockWaitLimit.h"
#include "OwnJournal.h"
#include "ProgramSettings.h"
#include "ShellQuote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace leftjournal {

namespace {

// The tool's file name, beside the program.
constexpr const char* ToolName = "travenna_mkdb";

QDateTime modifiedOf(const struct stat& st)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

// How root runs a command with the rights of an account: by its name, or,
// for an account that the system knows only by its number, by that number
// and the group given (it has no groups to take along). Nothing for root.
QString asAccount(uid_t owner, gid_t group)
{
    if (owner == 0)
        return QString();
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(owner, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QStringLiteral("runuser -u ") + shellQuoted(QString::fromLocal8Bit(found->pw_name)) +
               QStringLiteral(" -- ");
    return QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups ").arg(owner).arg(group);
}

QString tool(const char* subcommand, const QString& database)
{
    return shellQuoted(toolPath()) + QLatin1Char(' ') + QLatin1String(subcommand) + QLatin1Char(' ') +
           shellQuoted(database);
}

// The database held under name, for a tool's subcommand: what the rule for
// links refused, what lies there instead of a file or nothing at all, in
// the words of the program's boxes.
files::OpenedFile openHeld(const files::HeldName& name)
{
    files::OpenedFile held = name.open();
    if (!held.isOpen())
        throw files::FileError(files::Cause::Other, name.path(), false,
                               inProgramLanguage(QStringLiteral("Die Datei ist nicht vorhanden."),
                                                 QStringLiteral("The file does not exist.")));
    return held;
}

}  // namespace

bool holdsACommit(int journal, off_t databaseSize)
{
    if (databaseSize == 0)
        return false;
    if (journal < 0)
        return true;
    unsigned char first = 0;
    struct stat st {};
    if (::fstat(journal, &st) == 0 && st.st_size == 0)
        return false;
    return !(::pread(journal, &first, 1, 0) == 1 && first == 0);
}

namespace {

// The end of a journal that names a super-journal, as SQLite writes it
// after the journal's pages: the name's length, its checksum and the
// journal's magic number.
constexpr unsigned char JournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

bool namesASuperJournal(int journal, off_t size)
{
    unsigned char end[16] = {};
    if (journal < 0 || size < off_t(sizeof end) || ::pread(journal, end, sizeof end, size - off_t(sizeof end)) !=
                                                       ssize_t(sizeof end))
        return false;
    const quint32 length = (quint32(end[0]) << 24) | (quint32(end[1]) << 16) | (quint32(end[2]) << 8) | end[3];
    return std::memcmp(end + 8, JournalMagic, sizeof JournalMagic) == 0 && length > 0 &&
           off_t(length) < size - off_t(sizeof end);
}

// The descriptor of what lies under name in the folder, for reading where
// this account may, else as a path only; -1 when nothing can be opened.
int openedIn(int folder, const QByteArray& name, bool* readable)
{
    int descriptor = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    *readable = descriptor >= 0;
    if (descriptor < 0 && (errno == EACCES || errno == EPERM))
        descriptor = ::openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    return descriptor;
}

}  // namespace

Judged judge(int folder, const QString& folderPath, const QByteArray& fileName, int database, const QByteArray& ending)
{
    Judged judged;
    const auto lies = [&judged](const struct stat& st) {
        judged.owner = st.st_uid;
        judged.group = st.st_gid;
        judged.modified = modifiedOf(st);
        judged.plain = S_ISREG(st.st_mode) && st.st_nlink == 1;
        return judged.plain;
    };
    const QByteArray name = fileName + ending;
    struct stat side {};
    if (::fstatat(folder, name.constData(), &side, AT_SYMLINK_NOFOLLOW) != 0)
        return judged;
    judged.exists = true;
    if (!lies(side))
        return judged;
    struct stat file {};
    if (::fstat(database, &file) != 0)
        return judged;
    // What is judged from here on is the file opened, not whatever lies
    // under the name by now.
    bool readable = false;
    const int descriptor = openedIn(folder, name, &readable);
    // Kept open as long as the judgement lives: the file judged cannot pass
    // its identity on to another while it is held (see lookBeside).
    if (descriptor >= 0)
        judged.opened = std::shared_ptr<const int>(new int(descriptor), [](const int* held) {
            ::close(*held);
            delete held;
        });
    struct stat opened {};
    if (descriptor < 0 || ::fstat(descriptor, &opened) != 0) {
        judged.hot = holdsACommit(-1, file.st_size);
        return judged;
    }
    if (!lies(opened))
        return judged;
    judged.device = opened.st_dev;
    judged.inode = opened.st_ino;
    const QString path = QDir(folderPath).filePath(QFile::decodeName(name));
    try {
        using namespace files::rights;
        // Whoever may change what the database's name holds (write the
        // file, or rename another over it, where the system lets anybody)
        // may choose its pages anyway.
        const NameAccess databaseName = NameAccess::of(database, QDir(folderPath).filePath(QFile::decodeName(fileName)),
                                                       folder, folderPath);
        const Access journal = Access::of(descriptor, path);
        judged.writersBeyond = holdersBeyond(journal, databaseName);
        judged.rightsRead = true;
        // Its group alone in the way: with the database's, none but those
        // who may change the database could write it.
        const Holder itsGroup{Holder::Kind::Group, unsigned(opened.st_gid)};
        if (!journal.hasList() && opened.st_gid != file.st_gid && judged.writersBeyond == std::vector<Holder>{itsGroup} &&
            holdersBeyond(Access(opened.st_uid, file.st_gid, opened.st_mode), databaseName).empty())
            judged.regroupTo = file.st_gid;
    } catch (const files::rights::LookupFailed& e) {
        // Rights that cannot be judged are no rights known to be the
        // database's writers' alone: said as what they are.
        judged.unjudged = e.description();
    } catch (const RuntimeError& e) {
        judged.unjudged = e.description();
    }
    if (ending == "-journal") {
        judged.hot = holdsACommit(readable ? descriptor : -1, file.st_size);
        judged.namesSuperJournal = readable && namesASuperJournal(descriptor, opened.st_size);
    } else {
        judged.hot = opened.st_size > 0;
    }
    judged.whyNotFinishable = ownjournal::whyNotFinishable(folder, folderPath, name, opened);
    return judged;
}

Judged judge(const files::HeldName& name, int database, const QByteArray& ending)
{
    return judge(name.folder().descriptor(), name.folder().path(), name.fileName(), database, ending);
}

namespace {

int g_byChoice = 0;

}  // namespace

ByChoice::ByChoice() { ++g_byChoice; }

ByChoice::~ByChoice() { --g_byChoice; }

bool ByChoice::active() { return g_byChoice > 0; }

bool mayTake(const Judged& judged)
{
    const bool beyondTakenByChoice = judged.plain && judged.rightsRead && ByChoice::active();
    return (judged.mayBeTaken() || beyondTakenByChoice) && judged.whyNotFinishable.isEmpty() &&
           (!judged.namesSuperJournal || ownjournal::ByHand::active());
}

namespace {

[[noreturn]] void refuseJudged(const files::HeldName& name, int database, const Judged& judged, const QString& reason,
                               Keeper keeper)
{
    const QString file = name.filePath();
    if (!judged.plain) {
        if (keeper == Keeper::Project)
            throw JournalInTheWayError(file, name.folder().identity());
        throw SideFileInTheWayError(file, QStringLiteral("-journal"), keeper, name.folder().identity());
    }
    if (!judged.unjudged.isEmpty())
        throw UnjudgedJournalError(file, judged.owner, judged.hot, judged.unjudged, keeper);
    if (!judged.mayBeTaken() && !ByChoice::active()) {
        struct stat held {};
        ::fstat(database, &held);
        throw ForeignJournalError(file, judged.owner, judged.group, held.st_uid, judged.hot, judged.modified,
                                  judged.writersBeyond, keeper, judged.regroupTo, name.folder().identity());
    }
    throw HotJournalError(vberr::PathFileAccessError, file, judged.owner, judged.hot, reason, keeper);
}

// Why a journal that names a further file is not taken by the program.
QString namesAFurtherFile()
{
    return inProgramLanguage(QStringLiteral("es nennt an seinem Ende eine weitere Datei, wie SQLite das Journal "
                                            "einer Transaktion über mehrere Datenbanken; ob diese Datei da ist, "
                                            "sieht dieses Programm nicht nach, das überlässt es dem Befehl unten, "
                                            "der mit den Rechten des Kontos des Journals nachsieht"),
                             QStringLiteral("it names a further file at its end, as SQLite does for the journal of "
                                            "a transaction over several databases; this program does not look "
                                            "whether that file is there and leaves that to the command below, "
                                            "which looks with the rights of the journal's account"));
}

}  // namespace

namespace {

// Whether the file judged still lies under its name: not removed (the
// descriptor held keeps its identity from passing to another file), nor
// another file renamed over the name.
bool stillUnderItsName(const files::HeldName& name, const Judged& judged)
{
    struct stat held {};
    struct stat named {};
    return judged.opened && ::fstat(*judged.opened, &held) == 0 && held.st_nlink > 0 &&
           ::fstatat(name.folder().descriptor(), (name.fileName() + "-journal").constData(), &named,
                     AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// A journal that went while it was looked at belonged to a writer that
// ended; one that keeps going is looked at again this often before the
// writers there count as writing.
constexpr int LooksAtAGoingJournal = 100;

}  // namespace

Beside lookBeside(const files::HeldName& name, int database, const sqlitelocks::SharedHold& hold)
{
    for (int look = 0; look < LooksAtAGoingJournal; ++look) {
        Beside found;
        found.judged = judge(name, database);
        if (!found.judged.exists)
            return found;
        // Nothing SQLite makes: never a writer's journal.
        if (!found.judged.plain) {
            found.state = Beside::State::Left;
            return found;
        }
        const std::optional<bool> written = sqlitelocks::writtenNow(hold.descriptor());
        if (!written)
            throw files::FileError(files::Cause::Other, name.filePath(), false,
                                   QString::fromLocal8Bit(std::strerror(errno)));
        found.state = *written ? Beside::State::Written : Beside::State::Left;
        if (*written || stillUnderItsName(name, found.judged))
            return found;
        // Not opened at all, yet there: judged as it lies.
        struct stat there {};
        if (!found.judged.opened && ::fstatat(name.folder().descriptor(), (name.fileName() + "-journal").constData(),
                                              &there, AT_SYMLINK_NOFOLLOW) == 0)
            return found;
    }
    Beside busy;
    busy.state = Beside::State::Written;
    return busy;
}

Beside lookBeside(const files::HeldName& name, int database)
{
    const std::unique_ptr<sqlitelocks::SharedHold> hold = Connection::sharedLockOn(database, name.filePath());
    return lookBeside(name, database, *hold);
}

void refuse(const files::HeldName& name, int database, const QString& reason, Keeper keeper)
{
    const Beside found = lookBeside(name, database);
    if (!found.left())
        return;
    refuse(name, database, found.judged, reason, keeper);
}

void refuse(const files::HeldName& name, int database, const Judged& judged, const QString& reason, Keeper keeper)
{
    refuseJudged(name, database, judged, judged.namesSuperJournal && reason.isEmpty() ? namesAFurtherFile() : reason,
                 keeper);
}

void requireTakeable(const files::HeldName& name, int database, Keeper keeper)
{
    const Beside found = lookBeside(name, database);
    if (found.left())
        requireTakeable(name, database, found.judged, keeper);
}

void requireTakeable(const files::HeldName& name, int database, const Judged& judged, Keeper keeper)
{
    if (!judged.exists || mayTake(judged))
        return;
    if (!judged.plain || !judged.unjudged.isEmpty() || (!judged.mayBeTaken() && !ByChoice::active()))
        refuseJudged(name, database, judged, QString(), keeper);
    if (!judged.whyNotFinishable.isEmpty())
        throw UnfinishedJournalError(name.filePath(), judged.owner, judged.hot, judged.whyNotFinishable, keeper);
    refuseJudged(name, database, judged, namesAFurtherFile(), keeper);
}

QString toolPath()
{
    QString folder = ProgramSettings::current().programFolder;
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    return QDir::cleanPath(QDir(folder).absolutePath() + QLatin1Char('/') + QLatin1String(ToolName));
}

namespace {

// What lets another account than root change the tool, in a box's words.
QString turnedBecause(const files::Turnable& turn)
{
    using Cause = files::Turnable::Cause;
    const QString place = QDir::toNativeSeparators(turn.place);
    switch (turn.cause) {
    case Cause::OwnedByAnother:
        return (turn.folder ? inProgramLanguage(QStringLiteral("der Ordner %1 gehört dem Konto %2"),
                                                QStringLiteral("the folder %1 belongs to the account %2"))
                            : inProgramLanguage(QStringLiteral("die Datei %1 gehört dem Konto %2"),
                                                QStringLiteral("the file %1 belongs to the account %2")))
            .arg(place, files::accountName(turn.owner));
    case Cause::GroupMayWrite:
        return (turn.folder ? inProgramLanguage(QStringLiteral("den Ordner %1 dürfen außer root auch die "
                                                               "Mitglieder der Gruppe %2 schreiben (oder wen seine "
                                                               "Zugriffsliste nennt), und so umbenennen, was in "
                                                               "ihm liegt"),
                                                QStringLiteral("besides root, the members of the group %2 may write "
                                                               "the folder %1 (or whoever its access list names), "
                                                               "and so rename what lies in it"))
                            : inProgramLanguage(QStringLiteral("die Datei %1 dürfen außer root auch die Mitglieder "
                                                               "der Gruppe %2 schreiben (oder wen ihre "
                                                               "Zugriffsliste nennt)"),
                                                QStringLiteral("besides root, the members of the group %2 may write "
                                                               "the file %1 (or whoever its access list names)")))
            .arg(place, files::groupName(turn.group));
    case Cause::OthersMayWrite:
        return (turn.folder ? inProgramLanguage(QStringLiteral("den Ordner %1 darf jedes Konto schreiben, und so "
                                                               "umbenennen, was in ihm liegt"),
                                                QStringLiteral("every account may write the folder %1, and so "
                                                               "rename what lies in it"))
                            : inProgramLanguage(QStringLiteral("die Datei %1 darf jedes Konto schreiben"),
                                                QStringLiteral("every account may write the file %1")))
            .arg(place);
    case Cause::NotSeen: break;
    }
    return inProgramLanguage(QStringLiteral("dieses Programm kann %1 nicht ansehen"),
                             QStringLiteral("this program cannot look at %1"))
        .arg(place);
}

// How the installation is handed to root alone at that place: a place of
// root's that others may write is closed to them there (its path up to it
// is root's alone, so the command acts on it and nothing else); one of
// another account's is no installation root laid out, and nothing of it is
// to be made root's unseen.
QString handedToRoot(const files::Turnable& turn)
{
    using Cause = files::Turnable::Cause;
    if ((turn.cause == Cause::GroupMayWrite || turn.cause == Cause::OthersMayWrite) && turn.owner == 0) {
        return inProgramLanguage(QStringLiteral("Bitte lassen Sie root, damit dort nur root schreiben darf, "
                                                "ausführen:%1"),
                                 QStringLiteral("Please have root run, so that only root may write there:%1"))
            .arg(onALineOfItsOwn(QStringLiteral("chmod go-w ") + shellQuoted(QDir::toNativeSeparators(turn.place))));
    }
    return inProgramLanguage(QStringLiteral("Bitte lassen Sie prüfen, wie es dorthin kam, und das Programm mit "
                                            "seinem Werkzeug von root neu an seinen Platz legen, in Ordnern, die "
                                            "root gehören und die nur root schreiben darf."),
                             QStringLiteral("Please have it checked how it came there, and have root lay the "
                                            "program and its tool anew in their place, in folders that belong to "
                                            "root and that only root may write."));
}

}  // namespace

QString toolCaveat()
{
    const QString path = toolPath();
    const std::optional<files::Turnable> turn = files::whoMayTurn(path, 0, true);
    if (!turn)
        return QString();
    return inProgramLanguage(QStringLiteral("Das Werkzeug %1, das es beendet, kann außer root auch ein anderes "
                                            "Konto ändern: %2. Ein Befehl, der es ausführt, könnte so das Programm "
                                            "eines anderen mit den Rechten dessen laufen lassen, der ihn ausführt; "
                                            "diese Meldung bietet darum keinen an, bis die Installation root allein "
                                            "übergeben ist. %3\nDanach nennt die Meldung den Befehl."),
                             QStringLiteral("The tool %1 that ends it can be changed by another account than root: "
                                            "%2. A command that runs it could so run another's program with the "
                                            "rights of whoever runs it; this message therefore offers none until "
                                            "the installation is handed to root alone. %3\nAfter that the message "
                                            "names the command."))
        .arg(QDir::toNativeSeparators(path), turnedBecause(*turn), handedToRoot(*turn));
}

QString toolNote()
{
    const QString path = toolPath();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return QString();
    return inProgramLanguage(QStringLiteral("Das Werkzeug %1 ist nicht vorhanden: Es gehört neben das Programm, wie es "
                                            "die Installation mitbringt."),
                             QStringLiteral("The tool %1 is not there: it belongs beside the program, as the "
                                            "installation brings it."))
        .arg(QDir::toNativeSeparators(path));
}

QString offerTool(const QString& intro, const QString& command, const QString& after)
{
    const QString caveat = toolCaveat();
    if (!caveat.isEmpty())
        return caveat;
    const QString note = toolNote();
    return intro + onALineOfItsOwn(command) + after + (note.isEmpty() ? QString() : QLatin1Char('\n') + note);
}

QString settleCommand(const QString& database) { return tool("settle", database); }

QString settleCommandAs(const QString& database, uid_t owner, gid_t group)
{
    return asAccount(owner, group) + settleCommand(database);
}

QString removeCommandAs(const QString& database, uid_t owner, gid_t group)
{
    return asAccount(owner, group) + tool("remove-journal", database);
}

QString playBackForeignCommand(const QString& database) { return tool("play-back-foreign-journal", database); }

QString playBackForeign(const QString& database)
{
    const ByChoice byChoice;
    struct stat journal {};
    const QByteArray journalName = QFile::encodeName(Connection::journalOf(database));
    const bool there = ::lstat(journalName.constData(), &journal) == 0;
    const QString settled = settle(database);
    if (!there)
        return settled;
    return inProgramLanguage(QStringLiteral("Das Journal %1 des Kontos %2 wurde auf Ihre Wahl zurückgespielt: Die "
                                            "Datenbank %3 hält jetzt die Seiten, die es hielt, wer immer sie "
                                            "geschrieben hat; neben ihr liegt kein Journal und kein Log mehr."),
                             QStringLiteral("The journal %1 of the account %2 was played back by your choice: the "
                                            "database %3 now holds the pages it held, whoever wrote them; no "
                                            "journal and no log lie beside it any more."))
        .arg(QDir::toNativeSeparators(Connection::journalOf(database)), files::accountName(journal.st_uid),
             QDir::toNativeSeparators(database));
}

QString settle(const QString& database)
{
    // By hand, with the rights of the journal's account: a journal that
    // names a further file is taken as SQLite takes it (see OwnJournal.h).
    const ownjournal::ByHand byHand;
    // As the program opens the launcher's archive for writing: the name by
    // the rule for links, the file held, SQLite through the layer that takes
    // a journal only where every account that may write it may write the
    // file and this account can finish it, and that never opens a file the
    // journal names.
    ConnectionPtr c = Connection::openOfKind(database, {}, true);
    // A journal that held nothing to play is left lying by SQLite: leaving
    // the journal mode PERSIST for DELETE removes it, under the write lock
    // (never one that a program is writing, which is waited for).
    c->execute(QStringLiteral("PRAGMA journal_mode=PERSIST"));
    c->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    // The index of a log played in is worth nothing without it (the layer
    // keeps none of its own, and SQLite leaves another tool's lying): it
    // goes while the write lock keeps every other program away.
    c->begin();
    c->removeLogIndex();
    c->rollback();
    c->close();
    return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt kein Journal und kein Log mehr; sie ist "
                                            "ihr zuletzt gespeicherter Stand und führt das Rollback-Journal."),
                             QStringLiteral("No journal and no log lie beside the database %1 any more; it is its "
                                            "last saved state and keeps the rollback journal."))
        .arg(QDir::toNativeSeparators(database));
}

namespace {

// What SQLite's integrity check finds in the database now, in a sentence.
QString integrityNow(const QString& database)
{
    try {
        ConnectionPtr c = Connection::openOfKind(database, {}, false);
        c->checkIntegrity();
        c->close();
        return inProgramLanguage(QStringLiteral("SQLites Prüfung der Datenbank findet keinen Fehler."),
                                 QStringLiteral("SQLite's check of the database finds no fault."));
    } catch (const RuntimeError& e) {
        if (e.number() != dberr::DamagedDatabase) {
            return inProgramLanguage(QStringLiteral("SQLites Prüfung der Datenbank ließ sich hier nicht ausführen: %1"),
                                     QStringLiteral("SQLite's check of the database could not be run here: %1"))
                .arg(e.description());
        }
        return inProgramLanguage(QStringLiteral("SQLites Prüfung der Datenbank findet: %1 Sie ist beschädigt; bitte "
                                                "holen Sie sie aus ihrer Sicherung zurück."),
                                 QStringLiteral("SQLite's check of the database finds: %1 It is damaged; please "
                                                "restore it from its backup."))
            .arg(e.description());
    }
}

}  // namespace

QString removeForeign(const QString& database)
{
    // The tool speaks as the installation's: the same wording for every
    // subcommand, whatever the database.
    constexpr Keeper keeper = Keeper::Installation;
    const files::HeldName name(database, files::Use::Read);
    const files::OpenedFile held = openHeld(name);
    const QString file = name.filePath();
    const QString journal = QDir::toNativeSeparators(Connection::journalOf(file));
    const QByteArray journalName = name.fileName() + "-journal";
    const Judged judged = judge(name, held.descriptor());
    if (!judged.exists) {
        return inProgramLanguage(QStringLiteral("Neben der Datenbank %1 liegt kein Journal."),
                                 QStringLiteral("No journal lies beside the database %1."))
            .arg(QDir::toNativeSeparators(file));
    }
    if (!judged.plain)
        throw SideFileInTheWayError(file, QStringLiteral("-journal"), keeper, name.folder().identity());
    const uid_t me = ::geteuid();
    if (judged.mayBeTaken()) {
        // Only accounts that may write the database may write it: it may
        // hold the database's last commit, and is played back, never
        // removed unplayed.
        throw RuntimeError(vberr::PathFileAccessError, inProgramLanguage(QStringLiteral("Das Journal %1 des Kontos %2 dürfen nur Konten "
                                                                "schreiben, die auch die Datenbank schreiben "
                                                                "dürfen: Es kann ihren zuletzt gespeicherten Stand "
                                                                "halten und wird nicht entfernt. %3"),
                                                 QStringLiteral("Only accounts that may write the database may "
                                                                "write the journal %1 of the account %2: it may "
                                                                "hold the database's last saved state and is not "
                                                                "removed. %3"))
                                   .arg(journal, files::accountName(judged.owner),
                                        offerTool(inProgramLanguage(QStringLiteral("Es wird so beendet:"),
                                                                    QStringLiteral("It is ended so:")),
                                                  settleCommandAs(QDir::toNativeSeparators(file), judged.owner,
                                                                  judged.group))));
    }
    if (judged.owner != me) {
        throw RuntimeError(vberr::PermissionDenied, inProgramLanguage(QStringLiteral("Das Journal %1 gehört dem Konto %2, nicht dem "
                                                                "Konto %3, das diesen Befehl ausführt: Es wird nur "
                                                                "mit den Rechten seines Kontos entfernt. %4"),
                                                 QStringLiteral("The journal %1 belongs to the account %2, not to "
                                                                "the account %3 that runs this command: it is "
                                                                "removed only with the rights of its account. %4"))
                                   .arg(journal, files::accountName(judged.owner), files::accountName(me),
                                        offerTool(inProgramLanguage(QStringLiteral("Etwa so:"),
                                                                    QStringLiteral("For instance so:")),
                                                  removeCommandAs(QDir::toNativeSeparators(file), judged.owner,
                                                                  judged.group))));
    }
    // The name in the folder held, itself: whatever lies under it now can
    // only have been put there by whoever may remove it from there himself.
    if (::unlinkat(name.folder().descriptor(), journalName.constData(), 0) != 0) {
        const int err = errno;
        if (err == EACCES || err == EPERM)
            throw files::FileError(files::Cause::NoPermission, name.folder().path(), true);
        if (err == EROFS)
            throw files::FileError(files::Cause::ReadOnlyDisk, journal, true);
        throw files::FileError(files::Cause::Other, journal, true, QString::fromLocal8Bit(std::strerror(err)));
    }
    QString said = inProgramLanguage(QStringLiteral("Das Journal %1 des Kontos %2 wurde entfernt, ohne "
                                                    "zurückgespielt zu werden; die Datenbank %3 blieb, wie sie war."),
                                     QStringLiteral("The journal %1 of the account %2 was removed without being "
                                                    "played back; the database %3 stayed as it was."))
                       .arg(journal, files::accountName(judged.owner), QDir::toNativeSeparators(file));
    if (judged.hot) {
        said += inProgramLanguage(QStringLiteral(" Das Journal hielt nach seinem Kopf den zuletzt gespeicherten "
                                                 "Stand eines Schreibens, das nicht zu Ende kam: Wurde die Datenbank "
                                                 "nicht zuvor aus ihrer Sicherung zurückgeholt, hält sie dieses "
                                                 "unfertige Schreiben und ist beschädigt, auch wo SQLites Prüfung "
                                                 "nichts findet; dann bitte jetzt aus der Sicherung zurückholen."),
                                  QStringLiteral(" By its header the journal held the last saved state of a write "
                                                 "that did not finish: unless the database was restored from its "
                                                 "backup before, it holds that unfinished write and is damaged, "
                                                 "even where SQLite's check finds nothing; then please restore it "
                                                 "from its backup now."));
    }
    return said + QLatin1Char(' ') + integrityNow(file);
}

}  // namespace leftjournal
