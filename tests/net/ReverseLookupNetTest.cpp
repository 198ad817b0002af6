// The reverse lookup through the system's real resolver, fed by a hosts file that a
// private mount namespace puts over /etc/hosts, with "hosts: files" so that a missing
// name fails at once and for certain.
#include "NetLab.h"
#include "support/Isolation.h"
#include "sweep/DnsTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>

TEST(ReverseLookup, NamesFromTheHostsFileAndTheTableTextForNone)
{
    Isolation::Options options;
    options.mountNamespace = true;
    const Isolation::Report r = Isolation::Run(
        [](Isolation::Child &child) {
            const netlab::HostsFile hosts(child, "127.0.0.1 localhost\n198.51.100.7 printer.example.org printer\n"
                                                 "198.51.100.9 dotted.example.\n");
            child.Put("named", ReverseDNS("198.51.100.7").toStdString());
            child.Put("dotted", ReverseDNS("198.51.100.9").toStdString());
            child.Put("unnamed", ReverseDNS("198.51.100.8").toStdString());
        },
        options);
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    ASSERT_EQ(r.failure, "");
    ASSERT_FALSE(r.Has("exception")) << r["exception"];
    EXPECT_EQ(r["named"], "printer.example.org");
    EXPECT_EQ(r["dotted"], "dotted.example.") << "the name as the resolver gives it";
    EXPECT_EQ(r["unnamed"], "Authoritative Answer Host not found.");
}
