#pragma once

namespace platform {

// For long unattended runs (soak tests): every so many seconds of game time, one line on
// standard output with the count of live engine objects and the record's main figures, so a
// leak or a runaway shows as a trend.
class RunReport {
public:
    explicit RunReport(float everySeconds);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    void start();
    void stop();

private:
    void print(float dt);

    float every;
    double elapsed = 0.0;
    bool started = false;
};

}  // namespace platform
