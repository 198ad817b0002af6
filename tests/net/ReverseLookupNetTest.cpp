// The reverse lookup through the system's real resolver, fed by a hosts file that a
// private mount namespace puts over /etc/hosts, with "hosts: files" so that a missing
// name fails at once and for certain.
#include "support/Isolation.h"
#include "sweep/DnsTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

void BindFile(const Isolation::Child &child, const std::string &folder, const char *name,
              const std::string &text, const char *over)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    if (::mount(path.c_str(), over, nullptr, MS_BIND, nullptr) != 0) {
        child.Skip(std::string("cannot bind-mount over ") + over);
    }
}

} // namespace

TEST(ReverseLookup, NamesFromTheHostsFileAndTheTableTextForNone)
{
    Isolation::Options options;
    options.mountNamespace = true;
    const Isolation::Report r = Isolation::Run(
        [](Isolation::Child &child) {
            char pattern[] = "/tmp/kelvara-hosts-XXXXXX";
            const char *folder = ::mkdtemp(pattern);
            if (!folder) child.Skip("cannot make a temporary folder");
            BindFile(child, folder, "hosts",
                     "127.0.0.1 localhost\n198.51.100.7 printer.example.org printer\n"
                     "198.51.100.9 dotted.example.\n",
                     "/etc/hosts");
            BindFile(child, folder, "nsswitch.conf", "hosts: files\n", "/etc/nsswitch.conf");
            child.Put("named", ReverseDNS("198.51.100.7").toStdString());
            child.Put("dotted", ReverseDNS("198.51.100.9").toStdString());
            child.Put("unnamed", ReverseDNS("198.51.100.8").toStdString());
            ::umount("/etc/hosts");
            ::umount("/etc/nsswitch.conf");
            std::remove((std::string(folder) + "/hosts").c_str());
            std::remove((std::string(folder) + "/nsswitch.conf").c_str());
            ::rmdir(folder);
        },
        options);
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    ASSERT_EQ(r.failure, "");
    ASSERT_FALSE(r.Has("exception")) << r["exception"];
    EXPECT_EQ(r["named"], "printer.example.org");
    EXPECT_EQ(r["dotted"], "dotted.example.") << "the name as the resolver gives it";
    EXPECT_EQ(r["unnamed"], "Authoritative Answer Host not found.");
}
