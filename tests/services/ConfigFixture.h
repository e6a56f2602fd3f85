#pragma once
// A throw-away installation: a temporary folder holding the registry file (VYK_REGISTRY points
// at it) and whatever client or server files a test writes.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString() + "/";
        setenv("VYK_REGISTRY", (root_ + "registry.ini").c_str(), 1);
        setenv("VYK_SYSCODEPAGE", "936", 1);
    }
    void TearDown() override {
        unsetenv("VYK_REGISTRY");
        unsetenv("VYK_SYSCODEPAGE");
    }

    // Writes a file below the temporary folder, creating its parents.
    void write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root_ + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void registry(const std::string& values) {
        write("registry.ini", "[Software\\Vyk\\Tolvane]\n" + values);
    }
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QTemporaryDir dir_;
    std::string root_;  // ends with "/"
};
