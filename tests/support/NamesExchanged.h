#pragma once

// Another account exchanging two names in a folder as fast as it can
// (renameat2 with RENAME_EXCHANGE), in a child of its own, while the test
// opens one of them through a link: the moment between a program's
// judgement of a file and its opening, hit as often as the loop turns.
//
//     NamesExchanged exchanging(bernd, path(swap), "eigen.mdb", "geheim.mdb");
//     ... openings meanwhile ...
//     EXPECT_EQ(s(exchanging.stop()), "exchanged");
//
// The openings, made in a child of the account that opens, are counted
// there (Openings) and told back as one line (told()), which
// expectOnlyTheFileJudged reads.

#include "OtherAccount.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <unistd.h>

class NamesExchanged {
public:
    NamesExchanged(const OtherAccount& account, const QByteArray& folder, const char* one, const char* other)
        : m_running(start(account, folder, one, other))
    {
    }
    NamesExchanged(const NamesExchanged&) = delete;
    NamesExchanged& operator=(const NamesExchanged&) = delete;
    ~NamesExchanged() { stop(); }

    // Ends the loop: "exchanged" when the names were exchanged at least once.
    QString stop()
    {
        if (m_stop >= 0)
            ::close(std::exchange(m_stop, -1));
        return m_running.finish();
    }

private:
    OtherAccount::Running start(const OtherAccount& account, const QByteArray& folder, const char* one,
                                const char* other)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return OtherAccount::Running(account.uid, -1, -1, QStringLiteral("no pipe"));
        OtherAccount::Running running = account.start([&] {
            ::close(ends[1]);
            const int held = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            long exchanged = 0;
            // Bounded by a count, not a clock; the test's end of the pipe
            // stops it long before.
            for (long turn = 0; turn < 100000000; ++turn) {
                if (turn % 64 == 0) {
                    pollfd stopped{ends[0], POLLIN, 0};
                    if (::poll(&stopped, 1, 0) != 0)
                        break;
                }
                if (::renameat2(held, one, held, other, RENAME_EXCHANGE) == 0)
                    ++exchanged;
            }
            return exchanged > 0 ? QStringLiteral("exchanged") : QStringLiteral("not exchanged");
        });
        ::close(ends[0]);
        m_stop = ends[1];
        return running;
    }

    int m_stop = -1;
    OtherAccount::Running m_running;
};

// What the openings made while the names were exchanged came to: the file
// not judged read (secret), the file judged read (own), refused with a word,
// and anything else, as it was read.
struct Openings {
    int secret = 0, own = 0, refused = 0;
    QStringList other;
    QString told() const
    {
        return QStringLiteral("%1 %2 %3 %4|").arg(secret).arg(own).arg(refused).arg(other.size()) +
               other.join(QLatin1Char('|'));
    }
};

// No opening (as Openings::told() tells them) read the file not judged or
// anything else, and the exchange met them: some were refused, some read the
// file judged. what: what an opening is, for the failure's words.
inline void expectOnlyTheFileJudged(const QString& told, const char* what)
{
    const QStringList counted = told.section(QLatin1Char('|'), 0, 0).split(QLatin1Char(' '));
    ASSERT_EQ(counted.size(), 4) << qPrintable(told);
    EXPECT_EQ(counted[0].toInt(), 0) << what << " that read the file not judged; secret own refused other|what: "
                                     << qPrintable(told);
    EXPECT_GT(counted[1].toInt(), 0) << qPrintable(told);
    EXPECT_GT(counted[2].toInt(), 0) << qPrintable(told);
    EXPECT_EQ(counted[3].toInt(), 0) << qPrintable(told);
}
