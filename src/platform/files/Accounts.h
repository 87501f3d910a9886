#pragma once

// Accounts and groups as the system knows them: who owns a file or folder
// and which group it has, which account this program runs under, the names
// of accounts and groups, whether the account is in a group, and which
// groups another account is a member of.
//
// Which groups another account is a member of is asked of the list of
// accounts installed (AccountList): the system's (its primary group and
// getgrouplist) unless a stand-in is installed, as the tests install one.
// An account the list does not know has no groups; a lookup that fails is
// asked again where the failure passes (the system short of descriptors or
// memory for a moment, an interrupted call) and otherwise said
// (LookupFailed), never taken as an account without groups: the same files
// are judged alike each time. What an account may do with a file, judged
// by these: AccountRights.h.

#include "RuntimeError.h"

#include <QString>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace files {

// The account that owns a file or folder (of a link: the link itself), and
// the one this program runs under (its effective user id).
uid_t ownerOf(const QString& path);
uid_t thisAccount();
// The account's name as the system knows it (its number when it has none).
QString accountName(uid_t account);
// The same, nothing where the system knows no such account (removed since,
// or of another machine): for a message that must not show a number as if
// it were a name.
std::optional<QString> knownAccountName(uid_t account);
// The group of a file or folder (of a link: the link itself), its name as
// the system knows it (its number when it has none), and whether this
// program's account is a member of it.
gid_t groupOf(const QString& path);
QString groupName(gid_t group);
bool inGroup(gid_t group);
// Why a box offers no account to join the group, in the words of a
// message ("it is root's group, and whoever is in it may read or write
// every file of the system that lets it, far beyond the project"), where
// an account that joins it gets more than one project's files: root's
// group (gid 0), a group of the system's own (below the first group it
// hands out to people, GID_MIN of /etc/login.defs, 1000 where it says
// nothing: disk, shadow, adm, sudo, users ...), and another account's own
// group (named as the account, its primary group), which opens that
// account's files. A lookup in the system's lists that fails is no answer:
// the group is not joined either, and the words say that it could not be
// judged, and the system's why. nullopt: an account may be offered to
// join it (as one the system does not know by that number or name).
std::optional<QString> whyGroupIsNotJoined(gid_t group);
std::optional<QString> whyGroupIsNotJoined(const QString& name);

}  // namespace files

namespace files::rights {

// An account as the system's rights see it: its uid and every group it is a
// member of.
struct Account {
    uid_t uid = 0;
    std::vector<gid_t> groups;
    bool inGroup(gid_t group) const;
};

// The list of accounts cannot say which groups an account is a member of:
// the system's lookup failed, and asking again did not help (error 75).
class LookupFailed : public RuntimeError {
public:
    // reason: the system's words.
    LookupFailed(uid_t account, const QString& reason);
    uid_t account() const { return m_account; }
    const QString& reason() const { return m_reason; }

private:
    uid_t m_account;
    QString m_reason;
};

// Where the judgement learns which groups an account is a member of.
class AccountList {
public:
    virtual ~AccountList() = default;
    // Every group of the account (its primary group among them); none for an
    // account the list does not know (a number alone). Throws LookupFailed
    // where the list cannot say.
    virtual std::vector<gid_t> groupsOf(uid_t account) const = 0;

    // The list asked from now on (nullptr: the system's again).
    static void install(AccountList* list);
    // The list installed by install(), or nullptr while the system's is asked.
    static AccountList* installed();
};

// The account uid as the list installed knows it. Throws LookupFailed where
// the list cannot say.
Account accountOf(uid_t uid);
// The account this program runs under, with the groups the system gave its
// process (not those of the list: a change of the list takes effect at the
// next login).
Account thisAccount();

}  // namespace files::rights
