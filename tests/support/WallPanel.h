/*
 * Loads a JSON panel of walls and writes any one wall's input rows into a database as data set 1,
 * through parameterised INSERT statements. The constructor reads the file once, keeps the root
 * object and, for each entry of "walls", takes its name and "what" strings and the IT and IZ of
 * its E2 object. writeDataSet writes the E1 and A1 rows and then calls writeInput. writeInput
 * writes E2, then one E5 row per soil the wall names, then every table listed in the root's
 * "columns" object. Every row carries ID 1, and a cell's type follows its column name through
 * value().
 */
#pragma once

// The panel of walls for the displacement-dependent method in
// tests/calc/reference/wall_panel.json: their input rows, written into a
// project database as data set 1. The same file feeds the independent
// solution (tests/calc/reference/wall_panel.py), the panel test and
// bench/method2.

#include "Connection.h"
#include "Variant.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

class WallPanel {
public:
    // data keeps the whole JSON entry so that writeInput can read the wall's tables from it; IT
    // and IZ are copied out for callers.
    struct Wall {
        QString name, what;
        int IT = 0, IZ = 0;
        QJsonObject data;
    };

    explicit WallPanel(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        // Text that does not parse to a JSON object gives an empty root, so the panel ends up with
        // no walls instead of throwing.
        m_root = QJsonDocument::fromJson(file.readAll()).object();
        for (const QJsonValue& v : m_root.value("walls").toArray()) {
            const QJsonObject o = v.toObject();
            const QJsonObject e2 = o.value("E2").toObject();
            m_walls.push_back({o.value("name").toString(), o.value("what").toString(), e2.value("IT").toInt(),
                               e2.value("IZ").toInt(), o});
        }
    }

    const std::vector<Wall>& walls() const { return m_walls; }
    // The soils the walls name in E5, by name.
    QJsonObject soils() const { return m_root.value("soils").toObject(); }

    // The input tables E2 .. E11 of a wall as rows of data set 1.
    void writeInput(const ConnectionPtr& c, const Wall& wall) const
    {
        const QJsonObject e2 = wall.data.value("E2").toObject();
        // The fixed columns come first, followed by every key of the wall's own E2 object, typed
        // by value().
        QStringList columns{"ID", "BVERF", "STPA", "Z", "V", "W"};
        QList<Variant> values{Variant(int32_t(1)), Variant(int32_t(2)), Variant(int32_t(1)), Variant(0.0),
                              Variant(0.0), Variant(0.0)};
        for (auto it = e2.begin(); it != e2.end(); ++it) {
            columns << it.key();
            values << value(it.key(), it.value());
        }
        insert(c, "E2", columns, values);

        const QJsonObject soils = this->soils();
        const QJsonArray used = wall.data.value("E5").toArray();
        // A soil's BNR is its position in the wall's E5 list, so the second name gets BNR 1. Every
        // property of the named soil is written as a double.
        for (int n = 0; n < used.size(); ++n) {
            const QJsonObject soil = soils.value(used[n].toString()).toObject();
            QStringList c5{"ID", "BNR"};
            QList<Variant> v5{Variant(int32_t(1)), Variant(int32_t(n))};
            for (auto it = soil.begin(); it != soil.end(); ++it) {
                c5 << it.key();
                v5 << Variant(it.value().toDouble());
            }
            insert(c, "E5", c5, v5);
        }

        // The root's "columns" maps a table name to its column names. Each row of that table in
        // the wall is an array whose k-th cell fills column k+1, right after ID.
        const QJsonObject layouts = m_root.value("columns").toObject();
        for (auto t = layouts.begin(); t != layouts.end(); ++t) {
            QStringList names{"ID"};
            for (const QJsonValue& name : t.value().toArray())
                names << name.toString();
            for (const QJsonValue& row : wall.data.value(t.key()).toArray()) {
                const QJsonArray cells = row.toArray();
                QList<Variant> v{Variant(int32_t(1))};
                for (int k = 0; k < cells.size(); ++k)
                    v << value(names[k + 1], cells[k]);
                insert(c, t.key(), names, v);
            }
        }
    }

    // Data set 1 of an empty project database: its E1 and A1 rows and its input.
    void writeDataSet(const ConnectionPtr& c, const Wall& wall) const
    {
        insert(c, "E1", {"ID", "KEN", "AKT"}, {Variant(int32_t(1)), Variant(QStringLiteral("PANEL")), Variant(true)});
        insert(c, "A1", {"ID", "BONEU"}, {Variant(int32_t(1)), Variant(true)});
        writeInput(c, wall);
    }

private:
    static Variant value(const QString& column, const QJsonValue& v)
    {
        // Only these columns are written as integers; any other column is written as a double.
        static const QStringList whole{"I0", "I1", "K", "BNR", "UPK", "IT", "IZ", "NMAX"};
        return whole.contains(column) ? Variant(int32_t(v.toInt())) : Variant(v.toDouble());
    }

    static void insert(const ConnectionPtr& c, const QString& table, const QStringList& columns,
                       const QList<Variant>& values)
    {
        // There is one placeholder per column, so columns and values must have the same length.
        QStringList marks;
        for (int k = 0; k < columns.size(); ++k)
            marks << QStringLiteral("?");
        c->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    }

    QJsonObject m_root;
    std::vector<Wall> m_walls;
};
