#include "AccountRights.h"

#include "Accounts.h"
#include "FileErrors.h"
#include "FilesInternal.h"
#include "ProgramSettings.h"
#include "SelfDescriptors.h"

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

// The list of type (access or default) of what descriptor holds. A
// descriptor of a path only cannot be asked itself: its entry in
// /proc/self/fd leads to the very file it holds.
acl_t listOf(int descriptor, acl_type_t type)
{
    if (type == ACL_TYPE_ACCESS && !isPathOnly(descriptor))
        return acl_get_fd(descriptor);
    return acl_get_file(selfdescriptors::nameOf(descriptor).constData(), type);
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

// The entries of a list (Access puts them in the order the system checks
// them in).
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

Access::Access(uid_t owner, gid_t group, mode_t mode)
    : m_owner(owner), m_group(group), m_mode(mode), m_entries(entriesOfBits(mode))
{
}

Access::Access(uid_t owner, gid_t group, mode_t mode, std::vector<Entry> list)
    : m_owner(owner), m_group(group), m_mode(mode), m_hasList(true), m_entries(std::move(list))
{
    // Owner, named accounts, group, named groups, mask, others: the order
    // the system checks them in.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return int(a.tag) < int(b.tag); });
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
    return Access(st.st_uid, st.st_gid, st.st_mode, entriesOf(acl.get()));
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

bool listBeyondItsMode(int descriptor)
{
    const Acl access(listOf(descriptor, ACL_TYPE_ACCESS));
    if (access && acl_equiv_mode(access.get(), nullptr) != 0)
        return true;
    struct stat st {};
    if (::fstat(descriptor, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const Acl defaults(listOf(descriptor, ACL_TYPE_DEFAULT));
    acl_entry_t entry = nullptr;
    return defaults && acl_get_entry(defaults.get(), ACL_FIRST_ENTRY, &entry) == 1;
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
