#include "AccountRights.h"

#include "FileOps.h"
#include "FileSystemCalls.h"
#include "ProgramSettings.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files::rights {

namespace {

AccountList* g_installed = nullptr;

// How often a lookup of the system's list of accounts is asked, where it
// fails in a way that passes, before its failure is said; the pauses between
// grow from 1 to 64 ms.
constexpr int LookupAttempts = 8;

void pauseBeforeAttempt(int attempt)
{
    const long ms = 1L << std::min(attempt - 1, 6);
    struct timespec pause {ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// Whether a lookup that failed with err may well answer when asked again: the
// system was short of descriptors or memory, or the call was interrupted.
bool passes(int err)
{
    return err == EINTR || err == EAGAIN || err == EMFILE || err == ENFILE || err == ENOMEM || err == ENOBUFS;
}

// What this process lacks right now to open a file (EMFILE, ENFILE,
// ENOMEM), or 0. The system's list asks each of its sources in turn and
// gives the last one's answer: where the files could not be opened, a
// source after them (systemd's, say) answers "no such account", and a
// group list holds what the sources that answered gave. Such answers, given
// while nothing can be opened, are no answers.
int shortage()
{
    const int probe = ::open("/", O_PATH | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        return 0;
    }
    const int err = errno;
    return err == EMFILE || err == ENFILE || err == ENOMEM ? err : 0;
}

struct SystemEntry {
    QByteArray name;
    gid_t group = 0;
};

// The account's entry in the system's list; nullopt for an account it does
// not know.
std::optional<SystemEntry> systemEntryOf(uid_t account)
{
    std::vector<char> buffer(16384);
    for (int attempt = 1;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        int err = ::getpwuid_r(account, &entry, buffer.data(), buffer.size(), &found);
        if (err == 0 && found)
            return SystemEntry{QByteArray(found->pw_name), found->pw_gid};
        // No entry: glibc answers 0, other systems ENOENT or ESRCH.
        if (err == 0 || err == ENOENT || err == ESRCH) {
            err = shortage();
            if (err == 0)
                return std::nullopt;
        }
        // An entry larger than the buffer: asked again with room for it.
        if (err == ERANGE && buffer.size() < (size_t(1) << 24)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        if (!passes(err) || attempt == LookupAttempts)
            throw LookupFailed(account, qt_error_string(err));
        pauseBeforeAttempt(attempt++);
    }
}

// The system's list of accounts: the account's primary group and every
// group that names it as a member; none for an account it does not know.
std::vector<gid_t> systemGroupsOf(uid_t account)
{
    const std::optional<SystemEntry> found = systemEntryOf(account);
    if (!found)
        return {};
    int count = 32;
    for (int attempt = 1;;) {
        std::vector<gid_t> groups(size_t(count), 0);
        int wanted = count;
        // getgrouplist says no failure: a source that could not be read
        // leaves its groups out, with errno set.
        errno = 0;
        const int got = ::getgrouplist(found->name.constData(), found->group, groups.data(), &wanted);
        if (got < 0 && wanted > count) {
            // More groups than room: asked again with room for them.
            count = wanted;
            continue;
        }
        // Without room said, -1 is a lack of memory.
        const int err = got < 0 ? ENOMEM : errno == EMFILE || errno == ENFILE || errno == ENOMEM ? errno : shortage();
        if (err == 0) {
            groups.resize(size_t(got));
            return groups;
        }
        if (!passes(err) || attempt == LookupAttempts)
            throw LookupFailed(account, qt_error_string(err));
        pauseBeforeAttempt(attempt++);
    }
}

// An access control list read from a descriptor, freed when it goes.
class Acl {
public:
    explicit Acl(acl_t acl = nullptr) : m_acl(acl) {}
    ~Acl()
    {
        if (m_acl)
            acl_free(m_acl);
    }
    Acl(Acl&& other) noexcept : m_acl(std::exchange(other.m_acl, nullptr)) {}
    Acl(const Acl&) = delete;
    Acl& operator=(const Acl&) = delete;
    acl_t get() const { return m_acl; }
    explicit operator bool() const { return m_acl != nullptr; }

private:
    acl_t m_acl;
};

bool isPathOnly(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && (flags & O_PATH);
}

QByteArray throughProc(int descriptor) { return "/proc/self/fd/" + QByteArray::number(descriptor); }

// The list of type (access or default) of what descriptor holds. A
// descriptor of a path only cannot be asked itself: its entry in
// /proc/self/fd leads to the very file it holds.
acl_t listOf(int descriptor, acl_type_t type)
{
    if (type == ACL_TYPE_ACCESS && !isPathOnly(descriptor))
        return acl_get_fd(descriptor);
    return acl_get_file(throughProc(descriptor).constData(), type);
}

// The access list of what descriptor holds where it says more than the
// permission bits; none where they say everything, or where the file system
// keeps no lists.
Acl extendedListOf(int descriptor, const QString& path)
{
    Acl acl(listOf(descriptor, ACL_TYPE_ACCESS));
    if (!acl) {
        if (errno == ENOTSUP)
            return Acl();
        sys::throwErrno(errno, path, false);
    }
    if (acl_equiv_mode(acl.get(), nullptr) == 0)
        return Acl();
    return acl;
}

unsigned bitsOf(acl_entry_t entry)
{
    acl_permset_t permset = nullptr;
    if (acl_get_permset(entry, &permset) != 0)
        return 0;
    return (acl_get_perm(permset, ACL_READ) == 1 ? Read : 0u) | (acl_get_perm(permset, ACL_WRITE) == 1 ? Write : 0u) |
           (acl_get_perm(permset, ACL_EXECUTE) == 1 ? Search : 0u);
}

// The entries of a list in the order the system keeps them.
std::vector<Access::Entry> entriesOf(acl_t acl)
{
    using Tag = Access::Entry::Tag;
    std::vector<Access::Entry> entries;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) != 0)
            continue;
        Access::Entry e{Tag::Others};
        e.bits = bitsOf(entry);
        switch (tag) {
        case ACL_USER_OBJ: e.tag = Tag::Owner; break;
        case ACL_GROUP_OBJ: e.tag = Tag::Group; break;
        case ACL_MASK: e.tag = Tag::Mask; break;
        case ACL_OTHER: e.tag = Tag::Others; break;
        case ACL_USER:
        case ACL_GROUP: {
            e.tag = tag == ACL_USER ? Tag::User : Tag::NamedGroup;
            void* qualifier = acl_get_qualifier(entry);
            if (!qualifier)
                continue;
            e.id = tag == ACL_USER ? unsigned(*static_cast<uid_t*>(qualifier)) : unsigned(*static_cast<gid_t*>(qualifier));
            acl_free(qualifier);
            break;
        }
        default: continue;
        }
        entries.push_back(e);
    }
    // Owner, named accounts, group, named groups, mask, others: the order
    // the system checks them in.
    const auto rank = [](const Access::Entry& e) { return int(e.tag); };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Access::Entry& a, const Access::Entry& b) { return rank(a) < rank(b); });
    return entries;
}

std::vector<Access::Entry> entriesOfBits(mode_t mode)
{
    using Tag = Access::Entry::Tag;
    return {{Tag::Owner, 0, unsigned((mode >> 6) & 7)},
            {Tag::Group, 0, unsigned((mode >> 3) & 7)},
            {Tag::Others, 0, unsigned(mode & 7)}};
}

}  // namespace

LookupFailed::LookupFailed(uid_t account, const QString& reason)
    : RuntimeError(75, inProgramLanguage(QStringLiteral("Welchen Gruppen das Konto %1 angehört, lässt sich in der "
                                                        "Liste der Konten des Systems nicht nachschlagen (%2)."),
                                         QStringLiteral("Which groups the account %1 is a member of cannot be "
                                                        "looked up in the system's list of accounts (%2)."))
                           .arg(QString::number(account), reason)),
      m_account(account),
      m_reason(reason)
{
}

bool Account::inGroup(gid_t group) const { return std::find(groups.begin(), groups.end(), group) != groups.end(); }

void AccountList::install(AccountList* list) { g_installed = list; }

AccountList* AccountList::installed() { return g_installed; }

Account accountOf(uid_t uid)
{
    Account account;
    account.uid = uid;
    account.groups = g_installed ? g_installed->groupsOf(uid) : systemGroupsOf(uid);
    return account;
}

Account thisAccount()
{
    Account account;
    account.uid = ::geteuid();
    account.groups.push_back(::getegid());
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(size_t(count), 0);
        const int got = ::getgroups(count, groups.data());
        for (int i = 0; i < got; ++i)
            account.groups.push_back(groups[size_t(i)]);
    }
    return account;
}

Access::Access(uid_t owner, gid_t group, mode_t mode)
    : m_owner(owner), m_group(group), m_mode(mode), m_entries(entriesOfBits(mode))
{
}

Access Access::of(int descriptor, const QString& path)
{
    struct stat st {};
    if (::fstat(descriptor, &st) != 0)
        sys::throwErrno(errno, path, false);
    Access access(st.st_uid, st.st_gid, st.st_mode);
    // A link has no list; it is never what is judged.
    if (S_ISLNK(st.st_mode))
        return access;
    const Acl acl = extendedListOf(descriptor, path);
    if (!acl)
        return access;
    access.m_hasList = true;
    access.m_entries = entriesOf(acl.get());
    return access;
}

Access Access::withList(uid_t owner, gid_t group, mode_t mode, const QString& list)
{
    Access access(owner, group, mode);
    const Acl acl(acl_from_text(list.toLatin1().constData()));
    if (!acl || acl_valid(acl.get()) != 0)
        return access;
    access.m_hasList = acl_equiv_mode(acl.get(), nullptr) != 0;
    access.m_entries = entriesOf(acl.get());
    return access;
}

const Access::Entry& Access::decidingEntry(const Account& account, unsigned want, std::optional<unsigned>* mask) const
{
    using Tag = Entry::Tag;
    std::optional<unsigned> limit;
    const Entry* maskEntry = nullptr;
    const Entry* others = nullptr;
    for (const Entry& e : m_entries) {
        if (e.tag == Tag::Mask) {
            limit = e.bits;
            maskEntry = &e;
        }
        if (e.tag == Tag::Others)
            others = &e;
    }
    static const Entry nobody{Tag::Others, 0, 0};
    const auto decided = [&](const Entry& e, bool masked) -> const Entry& {
        if (mask)
            *mask = masked ? limit : std::nullopt;
        return e;
    };
    // The owner has the owner's rights, whatever else the list says.
    for (const Entry& e : m_entries) {
        if (e.tag == Tag::Owner && account.uid == m_owner)
            return decided(e, false);
    }
    // A list whose mask is empty is not looked at: the kernel reads a list
    // only where the group's bits of the mode, which are the mask, grant
    // anything, and judges by the bits otherwise. The group's bits (the
    // empty mask) hold for a member of the file's group where they differ
    // from the others' in what is asked, else the others' bits.
    if (m_hasList && maskEntry && maskEntry->bits == 0) {
        if (account.inGroup(m_group) && (want & (others ? others->bits : 0)) != 0)
            return decided(*maskEntry, false);
        return decided(others ? *others : nobody, false);
    }
    for (const Entry& e : m_entries) {
        if (e.tag == Tag::User && e.id == account.uid)
            return decided(e, true);
    }
    // Of the groups' entries that concern the account, the first that
    // grants what is asked; none grants it: the first, which refuses.
    const Entry* firstOfItsGroups = nullptr;
    for (const Entry& e : m_entries) {
        const bool its = (e.tag == Tag::Group && account.inGroup(m_group)) ||
                         (e.tag == Tag::NamedGroup && account.inGroup(gid_t(e.id)));
        if (!its)
            continue;
        if ((e.bits & want) == want)
            return decided(e, true);
        if (!firstOfItsGroups)
            firstOfItsGroups = &e;
    }
    if (firstOfItsGroups)
        return decided(*firstOfItsGroups, true);
    return decided(others ? *others : nobody, false);
}

bool Access::lets(const Account& account, unsigned want) const
{
    // Root passes every check of the bits and of the lists.
    if (account.uid == 0)
        return true;
    std::optional<unsigned> mask;
    const Entry& entry = decidingEntry(account, want, &mask);
    const unsigned granted = mask ? entry.bits & *mask : entry.bits;
    return (granted & want) == want;
}

bool may(uid_t account, int descriptor, const QString& path, unsigned want)
{
    return Access::of(descriptor, path).lets(accountOf(account), want);
}

QString bitsWritten(unsigned bits)
{
    return QString(QLatin1Char(bits & Read ? 'r' : '-')) + QLatin1Char(bits & Write ? 'w' : '-') +
           QLatin1Char(bits & Search ? 'x' : '-');
}

QString written(const Access::Entry& entry)
{
    using Tag = Access::Entry::Tag;
    QString kind;
    QString who;
    switch (entry.tag) {
    case Tag::Owner: kind = QStringLiteral("user"); break;
    case Tag::User:
        kind = QStringLiteral("user");
        who = accountName(uid_t(entry.id));
        break;
    case Tag::Group: kind = QStringLiteral("group"); break;
    case Tag::NamedGroup:
        kind = QStringLiteral("group");
        who = groupName(gid_t(entry.id));
        break;
    case Tag::Mask: kind = QStringLiteral("mask"); break;
    case Tag::Others: kind = QStringLiteral("other"); break;
    }
    return kind + QLatin1Char(':') + who + QLatin1Char(':') + bitsWritten(entry.bits);
}

QByteArray accessListOf(int descriptor, const QString& path)
{
    const Acl acl = extendedListOf(descriptor, path);
    if (!acl)
        return QByteArray();
    const ssize_t size = acl_size(acl.get());
    if (size <= 0)
        sys::throwErrno(errno, path, false);
    QByteArray stored(int(size), Qt::Uninitialized);
    if (acl_copy_ext(stored.data(), acl.get(), size) < 0)
        sys::throwErrno(errno, path, false);
    return stored;
}

void giveAccessList(int descriptor, const QByteArray& list, const QString& path)
{
    acl_t given = nullptr;
    if (list.isEmpty()) {
        // Only the permission bits: a list the file got from its folder's
        // default list goes, the bits stay as they are.
        const Acl now(listOf(descriptor, ACL_TYPE_ACCESS));
        if (!now || acl_equiv_mode(now.get(), nullptr) == 0)
            return;
        struct stat st {};
        if (::fstat(descriptor, &st) != 0)
            sys::throwErrno(errno, path, true);
        given = acl_from_mode(st.st_mode);
    } else {
        given = acl_copy_int(list.constData());
    }
    const Acl acl(given);
    if (!acl || acl_set_fd(descriptor, acl.get()) != 0)
        throw FileError(Cause::AccessList, path, true, qt_error_string(errno));
}

bool hasDefaultList(int folder)
{
    const Acl acl(listOf(folder, ACL_TYPE_DEFAULT));
    return acl && acl_entries(acl.get()) > 0;
}

void giveDefaultListOf(int folder, int made, const QString& path)
{
    const Acl given(listOf(folder, ACL_TYPE_DEFAULT));
    if (!given)
        sys::throwErrno(errno, path, true);
    if (acl_set_fd(made, given.get()) != 0)
        sys::throwErrno(errno, path, true);
}

}  // namespace files::rights
