/*
 * Turns table rows into HTTP posts and checks the replies. RunTable fills in the variables of a
 * row's fields, has MakeForm order them as the protocol does, posts the form and compares the
 * result; checks may store variables that later rows use. ServiceFixture supplies a seeded
 * database with a service running on it.
 */
#include "tests/service/common/Contract.h"

namespace omb::test {

std::string Vars::Expand(const std::string& text) const {
    std::string out = text;
    std::size_t at = 0;
    while ((at = out.find("${", at)) != std::string::npos) {
        const std::size_t end = out.find('}', at);
        if (end == std::string::npos) break;
        const std::string name = out.substr(at + 2, end - at - 2);
        const std::string value = Get(name);
        out.replace(at, end - at + 1, value);
        // Goes on after the inserted value, so a value that itself contains "${" is not expanded
        // again and cannot loop.
        at += value.size();
    }
    return out;
}

const std::string& Vars::Get(const std::string& name) const {
    // Static because a reference to it is returned. The failure is not fatal, so the caller
    // carries on with this text.
    static const std::string kMissing = "<unset>";
    const auto it = values_.find(name);
    if (it == values_.end()) {
        ADD_FAILURE() << "variable ${" << name << "} was never set";
        return kMissing;
    }
    return it->second;
}

protocol::FormPairs MakeForm(std::string_view operation, const Fields& fields) {
    protocol::FormPairs form;
    const protocol::OperationSpec* known = protocol::FindOperation(operation);
    if (known == nullptr) {
        // An operation the protocol does not know: send what we were given.
        form.emplace_back(std::string(protocol::field::kFunctionName), std::string(operation));
        for (const auto& [name, value] : fields) form.emplace_back(name, value);
        return form;
    }
    for (const auto& field : known->fields) {
        if (field.name == protocol::field::kFunctionName) {
            form.emplace_back(std::string(field.name), std::string(operation));
            continue;
        }
        const auto it = fields.find(std::string(field.name));
        if (it != fields.end())
            form.emplace_back(std::string(field.name), it->second);
        else if (!field.optional)
            form.emplace_back(std::string(field.name), "");
    }
    // Unlisted names go last, leaving the protocol's fields in their order.
    for (const auto& [name, value] : fields) {
        bool listed = false;
        for (const auto& field : known->fields) listed = listed || field.name == name;
        if (!listed) form.emplace_back(name, value);
    }
    return form;
}

void RunTable(std::uint16_t port, const std::vector<Row>& rows, Vars& vars) {
    HttpConnection connection(port);
    for (const auto& row : rows) {
        SCOPED_TRACE("row " + row.id);
        Fields fields;
        for (const auto& [name, value] : row.fields) fields[name] = vars.Expand(value);
        const HttpResult result = connection.Post(MakeForm(row.operation, fields));
        ASSERT_EQ(result.status, row.status) << "reply: " << result.body.substr(0, 300);
        if (row.body) {
            EXPECT_EQ(result.body, vars.Expand(*row.body));
        }
        if (row.check) row.check(result, vars);
        // An ASSERT inside a check leaves just that check, so the table has to stop here before
        // later rows run without the variables it should have stored.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

void ServiceFixture::SetUp() {
    db_ = std::make_unique<TestDatabase>(GetParam());
    ASSERT_FALSE(db_->address().empty()) << db_->error();
    ASSERT_TRUE(db_->Seed(SeedFile())) << db_->error();
    service_ = std::make_unique<ServiceProcess>(db_->address(), ServiceFlags());
    ASSERT_TRUE(service_->Start()) << "the service did not start: " << service_->LogText();
}

void ServiceFixture::TearDown() {
    // TearDown also runs after a failed SetUp, when there may be no service yet.
    if (service_) {
        const int status = service_->Stop();
        EXPECT_EQ(status, 0) << "the service did not stop cleanly on SIGTERM: " << service_->Ending();
    }
    // The service goes before the database it was started on.
    service_.reset();
    db_.reset();
}

std::string ParamName(const ::testing::TestParamInfo<Backend>& info) {
    return BackendName(info.param);
}

}  // namespace omb::test
