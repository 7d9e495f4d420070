// A state-variable filter (trapezoidal form) whose cut-off may move every
// sample without going unstable: the recipes sweep it for whooshes and booms.
#pragma once

namespace sfx {

class SvFilter final {
public:
    struct Out {
        double low;
        double band;
        double high;
    };

    SvFilter(double cutoffHz, double q) { set(cutoffHz, q); }

    void set(double cutoffHz, double q);
    Out process(double in);

private:
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double k_ = 1.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

}  // namespace sfx
