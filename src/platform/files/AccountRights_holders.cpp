// Who may do something with a file, as classes of accounts, and whether
// every one of them may do it with another file too (AccountRights.h): the
// judgement of a journal or log that another account left beside a
// database.

#include "AccountRights.h"

#include <algorithm>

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

std::vector<Holder> holdersBeyond(const Access& a, const Access& b, unsigned want)
{
    const auto may = [&](uid_t account) { return account == 0 || b.lets(accountOf(account), want); };
    const auto mayWithA = [&](uid_t account) { return account == 0 || a.lets(accountOf(account), want); };
    std::vector<Holder> beyond;
    for (const Holder& holder : holdersOf(a, want)) {
        switch (holder.kind) {
        case Holder::Kind::Account:
            if (!may(uid_t(holder.id)))
                add(beyond, holder);
            break;
        case Holder::Kind::Group:
            if (!everyUnnamedMemberMay(b, gid_t(holder.id), want)) {
                add(beyond, holder);
                break;
            }
            // Its members whom b treats by themselves, as far as a lets
            // them do it (a may name them too).
            for (uid_t account : namedIn(b)) {
                if (accountOf(account).inGroup(gid_t(holder.id)) && mayWithA(account) && !may(account))
                    add(beyond, {Holder::Kind::Account, unsigned(account)});
            }
            break;
        case Holder::Kind::Everybody:
            if (!everyUnnamedMay(b, want)) {
                add(beyond, holder);
                break;
            }
            for (uid_t account : namedIn(b)) {
                if (mayWithA(account) && !may(account))
                    add(beyond, {Holder::Kind::Account, unsigned(account)});
            }
            break;
        }
    }
    return beyond;
}

}  // namespace files::rights
