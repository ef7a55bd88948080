// The progress text keeps moving while one statement runs long, and comes back when it ends.
#include "plumbing/progress_ticker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace quor::release {
namespace {

using namespace std::chrono_literals;

// Records the progress texts shown; waits for one that satisfies a condition.
class ShownProgress : public Operator {
public:
    // Only `progress` is recorded; the log, box and pause calls are dropped, so `texts_` holds
    // nothing but what the ticker showed.
    void logLine(const std::string&) override {}
    // Appending and notifying under the same mutex that `waitFor` holds lets the test thread see
    // texts pushed from any thread without missing a wake-up.
    void progress(const std::string& text) override {
        std::lock_guard lock(mutex_);
        texts_.push_back(text);
        changed_.notify_all();
    }
    void messageBox(const MessageBoxRequest&) override {}
    void pause(std::chrono::milliseconds) override {}

    // The predicate runs before any wait, so a condition already met returns true at once; with
    // `within` of 0ms this is a single check of what is recorded so far. Otherwise it returns
    // false once `within` runs out.
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& condition,
                 std::chrono::milliseconds within = 10s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, within, [&] { return condition(texts_); });
    }
    // Returns a copy taken under the lock, so the caller can index it while the ticker keeps
    // appending.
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
    // The size test comes first because `text.size() - tail.size()` would wrap around for a text
    // shorter than the tail, e.g. "ab" against " s)".
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A moving text: `head`, then seconds.
void expectMoving(const std::string& text, const std::string& head) {
    // `rfind(head, 0)` can only match at position 0, so `== 0` is a starts-with test.
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_TRUE(endsWith(text, " s)")) << text;
}

TEST(ProgressTicker, a_long_statement_shows_what_runs_and_for_how_long_then_the_text_comes_back) {
    ShownProgress shown;
    // With the first duration at 1ms the watch below turns long almost at once; compare the 1h
    // ticker, where an instant watch shows nothing.
    ProgressTicker ticker(shown, 1ms, 1ms);
    ticker.progress("Alinha banco de dados ...");
    {
        // The watch lives only inside this block; its end is what must bring back the base text.
        // `resumo` also squeezes the spaces and newline of the SQL.
        const ProgressTicker::Watch watch(&ticker,
                                          ProgressTicker::resumo("CREATE  INDEX\n  X ON T (A)"));
        // Three texts means the base plus at least two moving ones; asserting inside the block
        // keeps the watch alive while waiting.
        ASSERT_TRUE(shown.waitFor([](const auto& texts) { return texts.size() >= 3; }));
    }
    const auto texts = shown.texts();
    // Index 0 is the base text, so index 1 is the first moving one, with the whitespace runs
    // collapsed to single spaces.
    expectMoving(texts[1], "Alinha banco de dados ... - CREATE INDEX X ON T (A) (");
    EXPECT_EQ(texts.back(), "Alinha banco de dados ...");
}

TEST(ProgressTicker, a_long_loader_moves_the_stage_text_while_its_statements_come_and_go) {
    ShownProgress shown;
    // The statement watches in the loop below end at once, so they never grow long; only the
    // loader, with its 50ms threshold, becomes visible.
    ProgressTicker ticker(shown, 50ms, 1ms);
    ticker.stage("Alinha banco de dados ...");
    ticker.progress("Copiando ImgLayout ...");
    // The moving text is built from the stage text, not from the later progress text.
    const std::string moving = "Alinha banco de dados ... - InsertNCM_SH NCM.sql (";
    {
        const ProgressTicker::Watch loader(&ticker, "InsertNCM_SH NCM.sql");
        const auto seen = [&](const auto& texts) {
            return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
                       return t.rfind(moving, 0) == 0;
                   }) >= 2;
        };
        // Each pass creates and destroys one statement watch, then polls once; the loop ends after
        // two moving texts starting with `moving` have been recorded.
        for (int line = 0; !shown.waitFor(seen, 0ms); ++line)
            const ProgressTicker::Watch statement(&ticker, "INSERT INTO NCM_SH VALUES (1)");
    }
    const auto texts = shown.texts();
    // The `stage` call also recorded a text first, which puts the progress text at index 1.
    EXPECT_EQ(texts[1], "Copiando ImgLayout ...");
    expectMoving(texts[2], moving);
    EXPECT_EQ(texts.back(), "Copiando ImgLayout ...");
}

TEST(ProgressTicker, a_long_statement_inside_a_long_loader_shows_both) {
    ShownProgress shown;
    ProgressTicker ticker(shown, 1ms, 1ms);
    ticker.progress("Alinha banco de dados ...");
    std::string both;
    {
        const ProgressTicker::Watch loader(&ticker, "FnAjustaMDeImportados");
        // Both watches are alive together, the statement nested inside the loader.
        const ProgressTicker::Watch statement(&ticker, "UPDATE MDE SET IMPORTACAO = 'S'");
        // Waiting for "UPDATE" in the latest text confirms that the statement part has been
        // appended after the loader part.
        ASSERT_TRUE(shown.waitFor(
            [](const auto& texts) { return texts.back().find("UPDATE") != std::string::npos; }));
        both = shown.texts().back();
    }
    expectMoving(both, "Alinha banco de dados ... - FnAjustaMDeImportados (");
    EXPECT_NE(both.find(" s) - UPDATE MDE SET IMPORTACAO = 'S' ("), std::string::npos) << both;
    EXPECT_EQ(shown.texts().back(), "Alinha banco de dados ...");
}

TEST(ProgressTicker, a_short_statement_changes_nothing_shown) {
    ShownProgress shown;
    // A 1h threshold means the instantly ended watch never shows anything, so only the base text
    // is recorded.
    ProgressTicker ticker(shown, 1h, 1ms);
    ticker.progress("Copiando Schemas ...");
    { const ProgressTicker::Watch watch(&ticker, "UPDATE T SET A = 1"); }
    EXPECT_EQ(shown.texts(), std::vector<std::string>{"Copiando Schemas ..."});
}

TEST(ProgressTicker, a_statement_is_shown_by_its_first_words) {
    const std::string longSql =
        "UPDATE PRODUTOS SET ICMS = 20, ECF_ICMS_ST = '20' WHERE ((ICMS = 18) OR (ICMS = 17))";
    // `longSql` is longer than 60 characters, so it is cut to its first 60 characters with "..."
    // appended.
    EXPECT_EQ(ProgressTicker::resumo(longSql), longSql.substr(0, 60) + "...");
    // Leading and trailing whitespace is dropped, and the newline, tab and double spaces each
    // become one space.
    EXPECT_EQ(ProgressTicker::resumo("  SELECT\n\t1  FROM X "), "SELECT 1 FROM X");
}

}  // namespace
}  // namespace quor::release
