#pragma once
// Table-driven contract tests: each row posts a real form (fields in the operation's order,
// from protocol/Operations.h) to a running service and compares the reply with what the app
// expects: an exact fixed word, or records read with the app's own JsonHelper.
//
// Values of form fields may name variables as ${name}; checks store variables for later rows
// (a player id handed out by a join, for example).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonHelper.h"
#include "protocol/Operations.h"
#include "tests/service/common/HttpClient.h"
#include "tests/service/common/ServiceProcess.h"
#include "tests/service/common/TestDatabase.h"

namespace omb::test {

class Vars {
public:
    std::string Expand(const std::string& text) const;
    void Set(const std::string& name, std::string value) { values_[name] = std::move(value); }
    const std::string& Get(const std::string& name) const;

private:
    std::map<std::string, std::string> values_;
};

using Fields = std::map<std::string, std::string>;

// The form of `operation` with its fields in protocol order; a field the map lacks is sent
// empty unless it is optional. Fields not in the protocol are appended (robustness tests).
protocol::FormPairs MakeForm(std::string_view operation, const Fields& fields);

using Check = std::function<void(const HttpResult&, Vars&)>;

struct Row {
    std::string id;  // readable name of the case
    std::string operation;
    Fields fields;
    int status = 200;
    std::optional<std::string> body;  // the exact reply, when set
    Check check;                      // further checks
};

// Runs the rows in order; a failed row names its id.
void RunTable(std::uint16_t port, const std::vector<Row>& rows, Vars& vars);

// Reads the body as records of T through the reply envelope, expects `count` of them (when not
// negative) and hands them to `check`.
template <class T>
Check Records(int count, std::function<void(const std::vector<T>&, Vars&)> check = {}) {
    return [count, check](const HttpResult& result, Vars& vars) {
        const auto parsed = omb::json::FromJson<T>(result.body);
        ASSERT_TRUE(parsed.ok()) << parsed.error << " in " << result.body.substr(0, 300);
        if (count >= 0) {
            ASSERT_EQ(static_cast<int>(parsed.items.size()), count) << result.body.substr(0, 300);
        }
        if (check) check(parsed.items, vars);
    };
}

// A running service on a fresh, seeded database of the test's backend.
class ServiceFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    std::uint16_t port() const { return service_->port(); }
    virtual std::string SeedFile() const { return "contract_seed.json"; }
    virtual std::vector<std::string> ServiceFlags() const { return {}; }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ServiceProcess> service_;
    Vars vars_;
};

std::string ParamName(const ::testing::TestParamInfo<Backend>& info);

#define OMB_SERVICE_BACKENDS(Suite) \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(::omb::test::BackendsUnderTest()), ::omb::test::ParamName)

}  // namespace omb::test
