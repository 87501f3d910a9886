// Who may do something with a file, as classes of accounts, and whether
// every one of them may do it with another file too (AccountRights.h): the
// judgement of a journal or log that another account left beside a
// database.

#include "AccountRights.h"

#include "RuntimeError.h"

#include <algorithm>
#include <sys/stat.h>
#include <utility>

namespace files::rights {

namespace {

using Tag = Access::Entry::Tag;

// The rights an entry gives, as far as the list's mask lets it: the mask
// limits the named accounts and every group's entry, never the owner's or
// the others'.
unsigned granted(const Access& access, const Access::Entry& entry)
{
    if (entry.tag == Tag::Owner || entry.tag == Tag::Others || entry.tag == Tag::Mask)
        return entry.bits;
    for (const Access::Entry& e : access.entries()) {
        if (e.tag == Tag::Mask)
            return entry.bits & e.bits;
    }
    return entry.bits;
}

bool grants(const Access& access, const Access::Entry& entry, unsigned want)
{
    return (granted(access, entry) & want) == want;
}

// Whether every account that the list of b does not name (nor owns b) may
// do want: whatever its groups, each group's entry that can concern it
// grants it, and so do the others' rights, which decide where none does.
bool everyUnnamedMay(const Access& b, unsigned want)
{
    for (const Access::Entry& e : b.entries()) {
        const bool byGroup = e.tag == Tag::Group || e.tag == Tag::NamedGroup;
        if ((byGroup || e.tag == Tag::Others) && !grants(b, e, want))
            return false;
    }
    return true;
}

// Whether every member of group g that b's list does not name (nor owns b)
// may do want with b: an entry of g's own grants it (the kernel takes any
// of its groups' entries that grants it), or, where b has no entry of g's,
// every unnamed account may.
bool everyUnnamedMemberMay(const Access& b, gid_t g, unsigned want)
{
    bool itsOwn = false;
    for (const Access::Entry& e : b.entries()) {
        const bool ofG = (e.tag == Tag::Group && b.group() == g) || (e.tag == Tag::NamedGroup && gid_t(e.id) == g);
        if (!ofG)
            continue;
        if (grants(b, e, want))
            return true;
        itsOwn = true;
    }
    return !itsOwn && everyUnnamedMay(b, want);
}

// The accounts that b treats by themselves: its owner and each account its
// list names.
std::vector<uid_t> namedIn(const Access& b)
{
    std::vector<uid_t> named{b.owner()};
    for (const Access::Entry& e : b.entries()) {
        if (e.tag == Tag::User && std::find(named.begin(), named.end(), uid_t(e.id)) == named.end())
            named.push_back(uid_t(e.id));
    }
    return named;
}

void add(std::vector<Holder>& holders, const Holder& holder)
{
    if (std::find(holders.begin(), holders.end(), holder) == holders.end())
        holders.push_back(holder);
}

}  // namespace

std::vector<Holder> holdersOf(const Access& access, unsigned want)
{
    std::vector<Holder> holders;
    if (access.owner() != 0)
        add(holders, {Holder::Kind::Account, unsigned(access.owner())});
    for (const Access::Entry& e : access.entries()) {
        if (!grants(access, e, want))
            continue;
        switch (e.tag) {
        case Tag::User:
            if (e.id != 0)
                add(holders, {Holder::Kind::Account, e.id});
            break;
        case Tag::Group: add(holders, {Holder::Kind::Group, unsigned(access.group())}); break;
        case Tag::NamedGroup: add(holders, {Holder::Kind::Group, e.id}); break;
        case Tag::Others: add(holders, {Holder::Kind::Everybody, 0}); break;
        case Tag::Owner:
        case Tag::Mask: break;
        }
    }
    return holders;
}

bool NameAccess::sticky() const { return folder && (folder->mode() & S_ISVTX); }

namespace {

// Whether x treats account by itself: its owner, or an account its list
// names.
bool names(const Access& x, uid_t account)
{
    if (x.owner() == account)
        return true;
    return std::any_of(x.entries().begin(), x.entries().end(),
                       [account](const Access::Entry& e) { return e.tag == Tag::User && uid_t(e.id) == account; });
}

// What is taken of the groups of an account whose entry does not decide.
struct Carried {
    enum class Kind { Listed, Group, Unknown } kind;
    gid_t group = 0;  // Group: a group it is taken to carry, whatever else it carries
};

// Whether account may do want with x, its groups taken as carried: by its
// own entry where x names it (under an empty mask the kernel reads no
// entry but the owner's: then as a member of x's group or not, whichever
// refuses); as the list installed says; as any account carrying the group
// may, whatever else it carries; as any account at all may.
bool surely(const Access& x, uid_t account, const Carried& carried, unsigned want)
{
    if (account == 0)
        return true;
    if (names(x, account))
        return x.lets(Account{account, {}}, want) && x.lets(Account{account, {x.group()}}, want);
    switch (carried.kind) {
    case Carried::Kind::Listed: return x.lets(accountOf(account), want);
    case Carried::Kind::Group: return everyUnnamedMemberMay(x, carried.group, want);
    case Carried::Kind::Unknown: return everyUnnamedMay(x, want);
    }
    return false;
}

// Whether the way is open to those whom the rights let: a way not seen
// counts as kept here (holdersBeyond asks again as if it were open).
bool open(NameAccess::Kept way) { return way == NameAccess::Kept::No; }

// Whether account may change what the name of b holds (see NameAccess).
bool changes(const NameAccess& b, uid_t account, const Carried& carried)
{
    if (open(b.writing) && surely(b.file, account, carried, Write))
        return true;
    if (!b.folder || !open(b.replacing))
        return false;
    if (b.sticky() && account != b.file.owner() && account != b.folder->owner())
        return false;
    return surely(*b.folder, account, carried, Write | Search);
}

// Whether every account that neither b's file nor its folder names, and
// that carries group (none: whatever it carries), may change what the name
// of b holds.
bool everyUnnamedChanges(const NameAccess& b, std::optional<gid_t> group)
{
    const auto may = [&](const Access& x, unsigned want) {
        return group ? everyUnnamedMemberMay(x, *group, want) : everyUnnamedMay(x, want);
    };
    return (open(b.writing) && may(b.file, Write)) ||
           (b.folder && open(b.replacing) && !b.sticky() && may(*b.folder, Write | Search));
}

std::vector<Holder> beyond(const Access& a, const NameAccess& b)
{
    // The accounts that b's file or folder treats by themselves, and that
    // a does not: they write a as members of its groups, or as others.
    std::vector<uid_t> named = namedIn(b.file);
    if (b.folder) {
        for (uid_t account : namedIn(*b.folder)) {
            if (std::find(named.begin(), named.end(), account) == named.end())
                named.push_back(account);
        }
    }
    named.erase(std::remove_if(named.begin(), named.end(),
                               [&a](uid_t account) { return account == 0 || names(a, account); }),
                named.end());
    std::vector<Holder> beyond;
    for (const Holder& holder : holdersOf(a, Write)) {
        switch (holder.kind) {
        case Holder::Kind::Account:
            if (!changes(b, uid_t(holder.id), {Carried::Kind::Listed}))
                add(beyond, holder);
            break;
        case Holder::Kind::Group:
            if (!everyUnnamedChanges(b, gid_t(holder.id))) {
                add(beyond, holder);
                break;
            }
            // Each account named by itself may carry the group.
            for (uid_t account : named) {
                if (!changes(b, account, {Carried::Kind::Group, gid_t(holder.id)}))
                    add(beyond, {Holder::Kind::Account, unsigned(account)});
            }
            break;
        case Holder::Kind::Everybody:
            if (!everyUnnamedChanges(b, std::nullopt)) {
                add(beyond, holder);
                break;
            }
            for (uid_t account : named) {
                if (!changes(b, account, {Carried::Kind::Unknown}))
                    add(beyond, {Holder::Kind::Account, unsigned(account)});
            }
            break;
        }
    }
    return beyond;
}

std::vector<Holder> sorted(std::vector<Holder> holders)
{
    std::sort(holders.begin(), holders.end(), [](const Holder& x, const Holder& y) {
        return std::pair(int(x.kind), x.id) < std::pair(int(y.kind), y.id);
    });
    return holders;
}

}  // namespace

std::vector<Holder> holdersBeyond(const Access& a, const NameAccess& b)
{
    using Kept = NameAccess::Kept;
    std::vector<Holder> kept = beyond(a, b);
    if (b.writing != Kept::Unseen && b.replacing != Kept::Unseen)
        return kept;
    // A way that could not be seen decides nothing where those beyond are
    // the same with it open; where they differ, it is said, and taken
    // neither way.
    NameAccess opened = b;
    for (Kept* way : {&opened.writing, &opened.replacing}) {
        if (*way == Kept::Unseen)
            *way = Kept::No;
    }
    if (sorted(beyond(a, opened)) != sorted(kept))
        throw RuntimeError(vberr::PathFileAccessError, b.unseen);
    return kept;
}

}  // namespace files::rights
