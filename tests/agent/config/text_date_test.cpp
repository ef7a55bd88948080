/*
 * Checks TExtraController's text and date helpers, aliased X, and the free functions for weekday
 * names and log timestamps, each on fixed inputs. The date cases pin month-end clamping, leap
 * years and the weekend shifts of a month's first and last day.
 */
#include <gtest/gtest.h>

#include "config/extra_controller.h"

namespace quor::agent {
namespace {

namespace chr = std::chrono;
using X = TExtraController;

LocalDate d(int y, unsigned m, unsigned day) {
    return {chr::year(y), chr::month(m), chr::day(day)};
}

// Only the accented letters in the helper's table are replaced; "è" is not among them and stays as
// it is.
TEST(TextHelpers, accents_are_removed_by_the_table_only) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"sáb", "sab"},
        {"ÀÂÊÔÛÃÕÁÉÍÓÚÇÜ àâêôûãõáéíóúçü", "AAEOUAOAEIOUCU aaeouaoaeioucu"},
        {"è stays", "è stays"},
        {"MANUTENÇÃO", "MANUTENCAO"},
        {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(X::RemoveAcentosGeral(in), out) << in;
}

TEST(TextHelpers, date_text_and_decimal_point) {
    EXPECT_EQ(X::AjustarFormatoData("2025-03-31"), "31/03/2025");
    // Every point is replaced, not only a decimal one: "1.234.5" gives "1,234,5".
    EXPECT_EQ(X::PontoPorVirg("1.234.5"), "1,234,5");
}

TEST(DateHelpers, month_ends_and_leap_years) {
    struct Case {
        LocalDate got, expected;
    };
    // NextMonth clamps to the next month's last day, so 31 Jan 2024 gives 29 Feb. MenorDataValida
    // clamps a day the same way, with 2000 a leap year and 2100 not. With true, FirstDayOfMonth
    // moves a weekend first day to the next Monday and LastDayOfMonth moves a weekend last day to
    // the previous Friday.
    const std::vector<Case> cases{
        {X::NextMonth(d(2024, 1, 31)), d(2024, 2, 29)},
        {X::NextMonth(d(2025, 1, 31)), d(2025, 2, 28)},
        {X::NextMonth(d(2025, 3, 31)), d(2025, 4, 30)},
        {X::NextMonth(d(2025, 12, 15)), d(2026, 1, 15)},
        {X::MenorDataValida(2024, 2, 30), d(2024, 2, 29)},
        {X::MenorDataValida(2100, 2, 29), d(2100, 2, 28)},
        {X::MenorDataValida(2000, 2, 31), d(2000, 2, 29)},
        {X::MenorDataValida(2025, 4, 31), d(2025, 4, 30)},
        {X::MenorDataValida(2025, 4, 1), d(2025, 4, 1)},
        {X::FirstDayOfMonth(d(2025, 6, 20), false), d(2025, 6, 1)},
        {X::FirstDayOfMonth(d(2025, 6, 20), true), d(2025, 6, 2)},  // 1st is a Sunday
        {X::FirstDayOfMonth(d(2025, 3, 20), true), d(2025, 3, 3)},  // 1st is a Saturday
        {X::FirstDayOfMonth(d(2025, 4, 20), true), d(2025, 4, 1)},  // a Tuesday stays
        {X::LastDayOfMonth(d(2024, 2, 10), false), d(2024, 2, 29)},
        {X::LastDayOfMonth(d(2025, 2, 10), false), d(2025, 2, 28)},
        {X::LastDayOfMonth(d(2025, 8, 10), true), d(2025, 8, 29)},  // 31st is a Sunday
        {X::LastDayOfMonth(d(2025, 5, 10), true), d(2025, 5, 30)},  // 31st is a Saturday
        {X::LastDayOfMonth(d(2025, 12, 10), false), d(2025, 12, 31)},
    };
    // The index in the failure message points to the case that differs.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << i;
    EXPECT_EQ(X::ExtrAno(d(2025, 12, 31)), 2025);
    EXPECT_EQ(X::ExtrMes(d(2025, 12, 31)), 12);
}

TEST(DateHelpers, weekday_names_are_portuguese_without_accents) {
    // 2025-03-09 was a Sunday.
    const std::vector<std::string> week{"dom", "seg", "ter", "qua", "qui", "sex", "sab"};
    for (unsigned i = 0; i < 7; ++i) EXPECT_EQ(weekdayAbbreviation(d(2025, 3, 9 + i)), week[i]);
}

// Day and month come first and the milliseconds take three digits, the same form that starts each
// log entry.
TEST(DateHelpers, log_moment_format) {
    EXPECT_EQ(formatLogMoment(makeDateTime(2025, 1, 2, 3, 4, 5, 6)), "02/01 03:04:05:006");
}

}  // namespace
}  // namespace quor::agent
