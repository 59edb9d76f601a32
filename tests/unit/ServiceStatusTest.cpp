#include "core/app/ServiceStatus.h"

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

namespace plintor {
namespace {

struct StatusCase {
    const char* name;
    std::string address;
    long long idleSeconds;
    std::string expected;
};

const StatusCase StatusCases[] = {
    {"AddressAndIdleTime", "http://127.0.0.1:8000/home.html", 42,
     "Showing http://127.0.0.1:8000/home.html, idle 42 s"},
    {"PasswordLeftOut", "https://anna:secret@intranet.test/", 0,
     "Showing https://anna@intranet.test/, idle 0 s"},
    // A line break would start a notification of the page's choosing (READY=1, WATCHDOG=…).
    {"LineBreaksCannotStartANotification", "http://a.test/\nWATCHDOG=trigger", 1,
     "Showing http://a.test/ WATCHDOG=trigger, idle 1 s"},
    {"NoPageYet", "", 3, "Showing no page, idle 3 s"},
    {"InputAfterTheClockIsNotNegative", "about:blank", -2, "Showing about:blank, idle 0 s"},
};

class ServiceStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ServiceStatusTest, OneLine) {
    const StatusCase& row = GetParam();
    EXPECT_EQ(serviceStatusText(row.address, row.idleSeconds), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ServiceStatusTest, ::testing::ValuesIn(StatusCases),
                         test::RowName());

}  // namespace
}  // namespace plintor
