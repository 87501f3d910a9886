#pragma once

// A process in which the system gives no file an access control list (nor
// any other extended attribute): every setxattr, lsetxattr and fsetxattr
// fails with ENOSPC, as on a file system whose room for a file's extended
// attributes is used up, or on a quota that allows no more. What the
// program does where it cannot carry a file's list over to the file that
// replaces it.
//
// It cannot be undone, so it is set in a child process only (a piece of
// OtherAccount, which runs in one):
//
//     anna.run([&] {
//         if (!refuseAccessLists())
//             return QStringLiteral("not refused");
//         ... the save ...
//     });
//
// Needs no privilege (the process gives up the right to gain any first).

#include <cerrno>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

inline bool refuseAccessLists()
{
#if defined(__x86_64__)
    constexpr unsigned arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_setxattr, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_lsetxattr, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsetxattr, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSPC & SECCOMP_RET_DATA)),
    };
    struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

#include "OtherAccount.h"

#include <QString>
#include <functional>

// Runs piece in a child process of this account in which no file gets an
// access control list (refuseAccessLists); says what piece returned, as
// OtherAccount::run does ("not refused" where the system cannot be made to
// refuse them).
inline QString withListsRefused(const std::function<QString()>& piece)
{
    return OtherAccount::inChild(
               ::geteuid(),
               []() -> OtherAccount::Unprepared {
                   if (!refuseAccessLists())
                       return OtherAccount::Refusal{"not refused", 0};
                   return std::nullopt;
               },
               piece)
        .finish();
}
