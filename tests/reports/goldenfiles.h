// Expected report outputs kept in tests/reports/golden/. After a deliberate change of a report,
// regenerate them and review the difference:
//     TAMRIK_REGENERATE_GOLDEN=1 build/bin/test_reports --gtest_filter='Golden*'
#pragma once

#include <QStringList>
#include <initializer_list>

// A golden file and the tamrik-cli arguments that print it.
struct GoldenCase {
    const char *file;
    QStringList args;
};

// Runs each case on the books in the folder, on 15 March 2026 as the first user, and compares what
// it prints with its golden file, or rewrites the file when regenerating.
void expectGoldenRuns(const QString &data, std::initializer_list<GoldenCase> cases);
