#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// Where the diagrams keep what they establish for a figure from one drawing
// to the next: its directions (OX, OY), margins (RL, RR, RO, RU), ends (XMIN,
// XMAX, YMIN, YMAX), scales (MX, MY, MYMX) and load scale (MSP), by data set
// and figure number. In the program these are the rows of the view record G0
// (src/pages/common, G0ScaleStore); the toolkit sees only this interface, so
// that drawing needs neither the gateway nor a database.
//
// Installed the way the page host is: clsGRAFIK takes the installed store
// when it is made.
class ScaleStore {
public:
    // The stored values of one figure, open for one scaling or one drawing.
    class Figure {
    public:
        virtual ~Figure() = default;
        // Reads one value; a figure or a value never stored reads 0. False
        // after a failed read, which the store has reported in its own box.
        // A value that does not fit the target is thrown (RuntimeError) and
        // leaves the target unchanged.
        virtual bool readInteger(const QString& name, int16_t& value) = 0;
        virtual bool readSingle(const QString& name, float& value) = 0;
        // Stores one value; the figure's other values stay as they are. False
        // after a failed write, reported by the store.
        virtual bool writeSingle(const QString& name, float value) = 0;
    };

    // Writes that belong together (the values of one scaling, or every view
    // write of one drawing of a figure) reach the store as one group, so
    // that a store on a file synchronises it once and not after each value.
    // Each write still counts by itself: a failed one changes nothing of the
    // others.
    class Group {
    public:
        // A group never committed is undone without a word: no write, no box.
        virtual ~Group() = default;
        // Its writes reach the store. Failures are thrown (RuntimeError); a
        // failed commit undoes the group.
        virtual void commit() = 0;
    };

    virtual ~ScaleStore() = default;

    // Opens a group for the writes that follow, until it is committed or
    // ends. None (nullptr) where each write lasts by itself, the default, or
    // where the store cannot group them now; the writes then go one by one.
    virtual std::unique_ptr<Group> group() { return nullptr; }

    // The data set whose figures are drawn: the one marked current, 0 when
    // none is. Failures are thrown (RuntimeError).
    virtual int32_t currentDataSet() = 0;
    // The values of figure `figure` of data set `dataSet`. Failures are
    // thrown (RuntimeError).
    virtual std::unique_ptr<Figure> open(int32_t dataSet, int16_t figure) = 0;

    // Installs the store (not owned); nullptr removes it.
    static void install(ScaleStore* store);
    static ScaleStore* installed();
};
