#pragma once
// A demo company on SQLite or PostgreSQL with both server objects registered.

#include "TestDatabases.h"

#include "platform/Dispatch.h"

#include <gtest/gtest.h>

namespace vyk::test {

class ServerObjectsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    // A new remote data module connected as user to the demo company for program TARN52.
    DispatchPtr connectedModule(const std::string& user = "DS", bool dialect1 = false);
    // Rows of a statement run through the module's free-SELECT provider.
    std::vector<std::vector<Variant>> select(const DispatchPtr& rdm, const std::string& sql);

    std::string url;
};

std::string backendParamName(const ::testing::TestParamInfo<Backend>& info);

}  // namespace vyk::test
