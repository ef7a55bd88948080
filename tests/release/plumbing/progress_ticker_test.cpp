// The progress text keeps moving while one statement runs long, and comes back when it ends.
#include "plumbing/progress_ticker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace quor::release {
namespace {

using namespace std::chrono_literals;

// Records the progress texts shown; waits for one that satisfies a condition.
class ShownProgress : public Operator {
public:
    void logLine(const std::string&) override {}
    void progress(const std::string& text) override {
        std::lock_guard lock(mutex_);
        texts_.push_back(text);
        changed_.notify_all();
    }
    void messageBox(const MessageBoxRequest&) override {}
    void pause(std::chrono::milliseconds) override {}

    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& condition) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return condition(texts_); });
    }
    std::vector<std::string> texts() {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> texts_;
};

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ProgressTicker, a_long_statement_shows_what_runs_and_for_how_long_then_the_text_comes_back) {
    ShownProgress shown;
    ProgressTicker ticker(shown, 1ms, 1ms);
    ticker.progress("Alinha banco de dados ...");
    {
        const ProgressTicker::Watch watch(&ticker,
                                          ProgressTicker::resumo("CREATE  INDEX\n  X ON T (A)"));
        ASSERT_TRUE(shown.waitFor([](const auto& texts) { return texts.size() >= 3; }));
    }
    const auto texts = shown.texts();
    EXPECT_EQ(texts[1].rfind("Alinha banco de dados ... - CREATE INDEX X ON T (A) (", 0), 0u)
        << texts[1];
    EXPECT_TRUE(endsWith(texts[1], " s)")) << texts[1];
    EXPECT_EQ(texts.back(), "Alinha banco de dados ...");
}

TEST(ProgressTicker, a_short_statement_changes_nothing_shown) {
    ShownProgress shown;
    ProgressTicker ticker(shown, 1h, 1ms);
    ticker.progress("Copiando Schemas ...");
    { const ProgressTicker::Watch watch(&ticker, "UPDATE T SET A = 1"); }
    EXPECT_EQ(shown.texts(), std::vector<std::string>{"Copiando Schemas ..."});
}

TEST(ProgressTicker, a_statement_is_shown_by_its_first_words) {
    const std::string longSql =
        "UPDATE PRODUTOS SET ICMS = 20, ECF_ICMS_ST = '20' WHERE ((ICMS = 18) OR (ICMS = 17))";
    EXPECT_EQ(ProgressTicker::resumo(longSql), longSql.substr(0, 60) + "...");
    EXPECT_EQ(ProgressTicker::resumo("  SELECT\n\t1  FROM X "), "SELECT 1 FROM X");
}

}  // namespace
}  // namespace quor::release
