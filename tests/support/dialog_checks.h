// Checks shared by the dialog tests on Linux and under wine.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/dialog_cases.h"

// The procedure's results for a case's actions, one per action taken,
// against those the table pins.
inline void expectActionResults(const DialogCase& dialogCase, const std::vector<int>& results) {
    size_t taken = 0;
    for (const DialogAction& action : dialogCase.actions) {
        if (action.kind == noAction) break;
        ASSERT_LT(taken, results.size()) << "action " << taken << " was not taken";
        if (action.result != resultNotChecked) {
            EXPECT_EQ(results[taken], action.result) << "result of action " << taken;
        }
        ++taken;
    }
}
