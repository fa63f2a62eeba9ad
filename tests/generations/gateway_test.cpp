// Dispatch, the host's own checks, and talmo_init, through libtalmo_.
#include "talmo_test.h"

#include "primitives.h"

using namespace talmo_test;
using host::Value;

TEST(Dispatch, TableNamesInOrder) {
    const auto &names = driver().names();
    // The table is zero-based while fins count from one, so names[31] is fin 32, which the next
    // test calls. The two size asserts end the test before an index could run past the table.
    ASSERT_EQ(names.size(), size_t(TALMO_PRIMITIVE_COUNT));
    ASSERT_GE(names.size(), 32u);
    EXPECT_EQ(names.front(), "talmotest");
    EXPECT_EQ(names[1], "talmo_init");
    EXPECT_EQ(names[4], "imfinfo");
    EXPECT_EQ(names[31], "impyramid");
}

TEST(Dispatch, FirstAndLastEntriesReachTheirHandlers) {
    // talmotest with no argument: the handler runs and its count check answers.
    Outcome first = driver().call(1, {});
    EXPECT_TRUE(first.dispatched);
    EXPECT_EQ(first.name, "talmotest");
    EXPECT_EQ(first.error_text(), "talmotest: Wrong number of input arguments: 1 expected.\n");
    Outcome last = driver().call(32, {});
    EXPECT_EQ(last.name, "impyramid");
    EXPECT_EQ(last.error_text(), "impyramid: Wrong number of input arguments: 2 expected.\n");
}

TEST(Dispatch, FinOutsideTheTableDoesNothing) {
    // Valid fins run from 1 to TALMO_PRIMITIVE_COUNT, so 0 and the count plus one are the nearest
    // values outside on either side.
    for (int fin : {0, TALMO_PRIMITIVE_COUNT + 1, -1, 1000}) {
        Outcome o = driver().call(fin, {Value::string("x")});
        EXPECT_FALSE(o.dispatched) << fin;
        EXPECT_EQ(o.entry_ret, 0);
        EXPECT_TRUE(o.errors.empty());
    }
}

TEST(Dispatch, NegativeRhsReachesTheHandlerAsZero) {
    // The last two arguments are an output count of 1 and a right-hand count of -1, given apart
    // from the empty argument list. The handler sees 0 and answers as it would a call without
    // arguments.
    Outcome o = driver().call(driver().fin_of("talmo_init"), {}, 1, -1);
    EXPECT_EQ(o.rhs_seen, 0);
    EXPECT_EQ(o.error_text(), "talmo_init: Wrong number of input arguments: 1 expected.\n");
    EXPECT_EQ(o.error_code(), 77);
}

TEST(Dispatch, ContextRecordHoldsTheNameInGenerationThree) {
    Outcome o = call("imfinfo", {Value::string("/nonexistent.png")});
    if (generation() == 3) EXPECT_EQ(o.context_name, "imfinfo");
    else EXPECT_EQ(o.context_name, "");
}

TEST(HostChecks, CountAndFetchMessages) {
    struct Case {
        const char *name;
        std::vector<Value> args;
        int lhs;
        int code;
        const char *text;
    } cases[] = {
        {"imfinfo", {}, 1, 77, "imfinfo: Wrong number of input arguments: 1 expected.\n"},
        {"imfinfo", {Value::string("a"), Value::string("b")}, 1, 77,
         "imfinfo: Wrong number of input arguments: 1 expected.\n"},
        {"imfinfo", {Value::string("a")}, 2, 78, "imfinfo: Wrong number of output arguments: 1 expected.\n"},
        {"imfinfo", {Value::scalar(3)}, 1, 999, "imfinfo: Wrong type for input argument #1: String expected.\n"},
        {"imfinfo", {Value::string_matrix(1, 2, {"a", "b"})}, 1, 999,
         "imfinfo: Wrong size for input argument #1: A single string expected.\n"},
        {"talmo_init", {Value::scalar(1)}, 1, 999,
         "talmo_init: Wrong type for input argument #1: String expected.\n"},
    };
    // The codes tell the checks apart: 77 for the number of inputs, 78 for the number of outputs,
    // 999 for a wrong type or size. The return value is 0 in each case although an error was
    // raised, so ret alone does not show a refusal.
    for (const auto &c : cases) {
        Outcome o = driver().call(c.name, c.args, c.lhs);
        EXPECT_EQ(o.ret, 0) << c.text;
        EXPECT_EQ(o.error_code(), c.code) << c.text;
        EXPECT_EQ(o.error_text(), c.text);
        EXPECT_TRUE(o.results.empty());
    }
}

TEST(HostChecks, ResultThatDoesNotFitTheStackIsRefused) {
    // A stack too small for the typed list: the host's own error, no crash.
    size_t before = host::stack_size();
    host::set_stack_size(320);
    Outcome o = call("imfinfo", {Value::string(source_path("toolbox/demos/data/scene.png"))});
    // Restored before the expectations, so that later tests in this process get the usual stack
    // whatever fails below.
    host::set_stack_size(before);
    EXPECT_EQ(o.ret, 0);
    EXPECT_EQ(o.error_code(), 17);
    EXPECT_NE(o.error_text().find("stack size exceeded"), std::string::npos) << o.error_text();
}

TEST(TalmoInit, KeepsAtMost2047Characters) {
    // 2047 and 2048 sit on either side of the limit. A root that is too long is not an error: the
    // call returns 0 and raises nothing.
    for (size_t len : {1u, 2047u, 2048u, 5000u}) {
        std::string root(len, 'r');
        Outcome o = call("talmo_init", {Value::string(root)}, 0);
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.errors.empty());
        EXPECT_TRUE(o.results.empty());
    }
}
