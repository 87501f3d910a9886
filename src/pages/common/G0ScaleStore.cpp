/*
 * Backs the diagrams' ScaleStore with the view table G0. open gives a G0Figure, a clsDATEN bound
 * to G0 and the data set that reads and writes one row keyed by IDOBJEKT. group begins a
 * transaction on the main connection and hands it to a G0Group, which commits it or, when dropped
 * uncommitted, rolls it back. currentDataSet reads E1's current row, and instance is one static
 * store.
 */
#include "G0ScaleStore.h"

#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "clsDATEN.h"

namespace {

class G0Figure : public ScaleStore::Figure {
public:
    G0Figure(int32_t dataSet, int16_t figure) : m_key(figure)
    {
        m_g0 = std::make_unique<clsDATEN>();
        m_g0->ETABELLE(QStringLiteral("G0"));
        m_g0->ESPIDW(dataSet);
    }

    bool readInteger(const QString& name, int16_t& value) override
    {
        // The gateway's result is passed on unchanged: false for a failed read.
        return m_g0->DTVI(name, value, idobjekt(), m_key);
    }
    bool readSingle(const QString& name, float& value) override
    {
        return m_g0->DTVS(name, value, idobjekt(), m_key);
    }
    bool writeSingle(const QString& name, float value) override
    {
        return m_g0->DVTS(name, value, idobjekt(), m_key);
    }

private:
    static QString idobjekt() { return QStringLiteral("IDOBJEKT"); }

    std::unique_ptr<clsDATEN> m_g0;
    const Variant m_key;
};

// A transaction on the connection it was opened on; nested in one the
// connection has open already, it is counted there.
class G0Group : public ScaleStore::Group {
public:
    explicit G0Group(ConnectionPtr cnn) : m_cnn(std::move(cnn)) {}
    ~G0Group() override
    {
        // A group that was never committed rolls back here; errors are swallowed so that the
        // destructor never throws.
        if (!m_open)
            return;
        try {
            m_cnn->rollback();
        } catch (const RuntimeError&) {
        }
    }

    void commit() override
    {
        // Cleared before the commit, so that a failed commit, rolled back below, is not rolled
        // back again by the destructor.
        m_open = false;
        try {
            m_cnn->commit();
        } catch (const RuntimeError&) {
            m_cnn->rollback();
            throw;
        }
    }

private:
    ConnectionPtr m_cnn;
    bool m_open = true;
};

}  // namespace

std::unique_ptr<ScaleStore::Group> G0ScaleStore::group()
{
    const ConnectionPtr cnn = OpenConnections::current().cnnX;
    // No group is made without an open connection or when begin fails.
    if (!cnn || !cnn->isOpen())
        return nullptr;
    try {
        cnn->begin();
    } catch (const RuntimeError&) {
        return nullptr;
    }
    return std::make_unique<G0Group>(cnn);
}

int32_t G0ScaleStore::currentDataSet()
{
    const ConnectionPtr cnn = OpenConnections::current().cnnX;
    if (!cnn || !cnn->isOpen())
        throw RuntimeError::objectNotSet();
    int32_t id = 0;
    Recordset rs = Recordset::open(cnn, QStringLiteral("SELECT [ID] FROM [E1] WHERE [AKT]=true"));
    // Only the first current row counts, and the result stays 0 when there is none.
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        id = rs.value(0).toInt32();
    }
    rs.close();
    return id;
}

std::unique_ptr<ScaleStore::Figure> G0ScaleStore::open(int32_t dataSet, int16_t figure)
{
    return std::make_unique<G0Figure>(dataSet, figure);
}

G0ScaleStore& G0ScaleStore::instance()
{
    static G0ScaleStore store;
    return store;
}

void G0ScaleStore::installUnlessInstalled()
{
    if (!ScaleStore::installed())
        ScaleStore::install(&instance());
}
