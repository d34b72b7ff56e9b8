#include "common/ipv4_host_resolver.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// Texts that resolve without asking the system's resolver, so the answers
// hold on any machine, with or without /etc/hosts.
TEST(Ipv4HostResolver, LiteralsAndLocalhostNamesNeedNoLookup)
{
    struct Case {
        const char* host;
        const char* address;  // nullptr: no address, an error instead
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"192.168.1.20", "192.168.1.20"},
        {"localhost", "127.0.0.1"},
        {"LocalHost", "127.0.0.1"},
        {"pc.localhost", "127.0.0.1"},
        {"::1", nullptr},
        {"fe80::1", nullptr},
    };
    for (const Case& c : cases) {
        const Ipv4HostResolution resolution = resolve_ipv4_host(c.host);
        if (c.address == nullptr) {
            EXPECT_FALSE(resolution.address.has_value()) << c.host;
            EXPECT_EQ(resolution.error, std::string("not an IPv4 address: ") + c.host);
        } else {
            ASSERT_TRUE(resolution.address.has_value()) << c.host << ": " << resolution.error;
            EXPECT_EQ(resolution.address->toString().toStdString(), c.address) << c.host;
            EXPECT_EQ(resolution.error, "") << c.host;
        }
    }
}

}  // namespace
}  // namespace orv
