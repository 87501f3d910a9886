#pragma once

#include "ScaleStore.h"

// The diagrams' stored views on the view record G0: one row per data set
// (ID) and figure (IDOBJEKT), read and written through the gateway, which
// reports a failed read or write in its "Datenfehler" box. Each figure that
// is opened gets a gateway of its own, made on the main connection as it
// stands at that moment; a group of writes is a transaction on it.
//
// The page base installs the one instance when no other store is installed,
// so every figure of a page and of the input graphics page reaches G0.
class G0ScaleStore : public ScaleStore {
public:
    // The ID of the first row of E1 marked current on the main connection
    // (0 when none is). No open connection is error 91; a failed query is
    // thrown as it comes.
    int32_t currentDataSet() override;
    std::unique_ptr<Figure> open(int32_t dataSet, int16_t figure) override;
    // One transaction on the main connection from here to the commit (the
    // gateway's writes of the pages on that connection go into it as well);
    // none without an open connection or while another program holds the
    // file.
    std::unique_ptr<Group> group() override;

    static G0ScaleStore& instance();
    // Installs instance() unless a store is installed already.
    static void installUnlessInstalled();
};
