// Reading a protocol trace written by `--trace FILE`: its lines as time and event, its outcomes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace durarodi::testing_support {

// One trace line split into its time and its event.
struct TraceEvent {
    double ms;
    std::string text;
};

// Every line of the trace; a line that is not a well-formed event fails the test.
inline std::vector<TraceEvent> traceEvents(const std::string& path) {
    static const std::regex kLine(
        R"(^(\d+\.\d{3}) (open COM\d+ (ok|failed)|[<>]( [0-9A-F]{2})+|close|)"
        R"(outcome 0x[0-9A-F]{2} attempts \d+ result -?\d+)$)");
    std::ifstream in(path);
    std::vector<TraceEvent> result;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, kLine)) << line;
        if (!m.empty())
            result.push_back({std::stod(m[1]), line.substr(m[1].length() + 1)});
    }
    return result;
}

inline std::vector<std::string> traceOutcomes(const std::vector<TraceEvent>& trace) {
    std::vector<std::string> result;
    for (const TraceEvent& e : trace) {
        if (e.text.rfind("outcome", 0) == 0)
            result.push_back(e.text);
    }
    return result;
}

// For every request sent, the milliseconds until the first bytes of its answer came in (requests
// that got no answer are left out).
inline std::vector<double> answerDelays(const std::vector<TraceEvent>& trace) {
    std::vector<double> delays;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].text[0] != '>')
            continue;
        for (size_t j = i + 1; j < trace.size() && trace[j].text != "close"; ++j) {
            if (trace[j].text[0] == '<') {
                delays.push_back(trace[j].ms - trace[i].ms);
                break;
            }
        }
    }
    return delays;
}

}  // namespace durarodi::testing_support
