#pragma once

#include "ScaleStore.h"
#include "Variant.h"

#include <map>
#include <utility>

// The toolkit's tests keep the figures' stored views in memory: values by
// data set, figure and name, a value never stored is Null and reads 0. The
// store is installed while it lives; the one installed before comes back
// when it goes.
class MemoryScaleStore : public ScaleStore {
public:
    explicit MemoryScaleStore(int32_t current) : m_current(current), m_previous(installed()) { install(this); }
    ~MemoryScaleStore() override { install(m_previous); }
    MemoryScaleStore(const MemoryScaleStore&) = delete;
    MemoryScaleStore& operator=(const MemoryScaleStore&) = delete;

    int32_t currentDataSet() override { return m_current; }
    std::unique_ptr<Figure> open(int32_t dataSet, int16_t figure) override
    {
        return std::make_unique<Open>(m_values[{dataSet, figure}]);
    }

    void set(int32_t dataSet, int16_t figure, const QString& name, const Variant& value)
    {
        m_values[{dataSet, figure}][name] = value;
    }
    Variant value(int32_t dataSet, int16_t figure, const QString& name) const
    {
        const auto row = m_values.find({dataSet, figure});
        if (row == m_values.end())
            return Variant::null();
        const auto field = row->second.find(name);
        return field == row->second.end() ? Variant::null() : field->second;
    }

private:
    using Values = std::map<QString, Variant>;

    // std::map keeps the figure's values where they are while others are added.
    class Open : public Figure {
    public:
        explicit Open(Values& values) : m_values(values) {}
        bool readInteger(const QString& name, int16_t& value) override
        {
            const Variant v = read(name);
            value = v.isNull() ? int16_t(0) : v.toInt16();
            return true;
        }
        bool readSingle(const QString& name, float& value) override
        {
            const Variant v = read(name);
            value = v.isNull() ? 0.0f : v.toSingle();
            return true;
        }
        bool writeSingle(const QString& name, float value) override
        {
            m_values[name] = Variant(value);
            return true;
        }

    private:
        Variant read(const QString& name) const
        {
            const auto field = m_values.find(name);
            return field == m_values.end() ? Variant::null() : field->second;
        }
        Values& m_values;
    };

    int32_t m_current;
    ScaleStore* m_previous;
    std::map<std::pair<int32_t, int16_t>, Values> m_values;
};
