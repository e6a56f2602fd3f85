// One QApplication for the tests of a program, made before the first test and gone after the
// last: widgets, fonts and painting need it, and a program may hold only one.
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtAppEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "tarn52-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const kEnv =
    testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace
