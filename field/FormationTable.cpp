#include "field/FormationTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The formations are drawn with a few pen strokes (lines, arcs, curves) sampled at even
// distances, then rounded to whole layout units. Only exact arithmetic and the C library's
// trigonometry are involved, and rounding to integers removes any last-bit differences, so the
// table is the same on every run.
namespace {

struct Point {
    double x;
    double y;
};
using Stroke = std::vector<Point>;

constexpr double PI = std::numbers::pi;
// Layout units are wider than they are tall on the 1136 x 640 screen (1136/1024 against
// 640/768); round drawings are squeezed in x by this factor to look round on screen.
constexpr double SCREEN_ASPECT = 0.75;

struct Drawing {
    std::vector<FormationBird> birds;
    std::vector<Point> points;

    void add(int kind, const Point& p) {
        birds.push_back({kind, 0, 0});
        points.push_back(p);
    }
    void add(int kind, const std::vector<Point>& ps) {
        for (const Point& p : ps) add(kind, p);
    }
};

Point lerp(const Point& a, const Point& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// An elliptic arc from `from` to `to` degrees (either direction) as a fine polyline.
Stroke arc(const Point& centre, double rx, double ry, double from, double to, int segments = 64) {
    Stroke s;
    for (int i = 0; i <= segments; ++i) {
        double a = (from + (to - from) * i / segments) * PI / 180.0;
        s.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return s;
}

// `n` points at even distances along the strokes taken one after another (the jumps between
// strokes do not count). Open: the first and last points sit on the ends. Closed (one stroke
// whose end meets its start): n points spaced evenly around, the first on the start.
std::vector<Point> sample(const std::vector<Stroke>& strokes, int n, bool closed) {
    std::vector<double> lengths;
    double total = 0.0;
    for (const Stroke& s : strokes) {
        for (size_t i = 1; i < s.size(); ++i) {
            double l = std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
            lengths.push_back(l);
            total += l;
        }
    }
    std::vector<Point> out;
    for (int k = 0; k < n; ++k) {
        double target = closed ? total * k / n : (n == 1 ? 0.0 : total * k / (n - 1));
        double walked = 0.0;
        size_t li = 0;
        Point found = strokes.back().back();
        bool done = false;
        for (const Stroke& s : strokes) {
            for (size_t i = 1; i < s.size() && !done; ++i, ++li) {
                double l = lengths[li];
                if (walked + l >= target - 1e-9) {
                    double t = l > 0.0 ? std::clamp((target - walked) / l, 0.0, 1.0) : 0.0;
                    found = lerp(s[i - 1], s[i], t);
                    done = true;
                }
                walked += l;
            }
            if (done) break;
        }
        out.push_back(found);
    }
    return out;
}

// Maps the drawing's bounding box onto the rectangle. Uniform keeps the on-screen proportions
// (see SCREEN_ASPECT) and centres the drawing; otherwise it fills the rectangle exactly.
void fit(Drawing& d, const Formation& f, bool uniform) {
    double minX = d.points[0].x, maxX = minX, minY = d.points[0].y, maxY = minY;
    for (const Point& p : d.points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    double w = maxX - minX, h = maxY - minY;
    double rw = f.maxX - f.minX, rh = f.maxY - f.minY;
    double sx = w > 0 ? rw / w : 1.0, sy = h > 0 ? rh / h : 1.0;
    double ox = f.minX, oy = f.minY;
    if (uniform) {
        double s = std::min(rw / (w * SCREEN_ASPECT), rh / h);
        sx = s * SCREEN_ASPECT;
        sy = s;
        ox = f.minX + (rw - w * sx) / 2.0;
        oy = f.minY + (rh - h * sy) / 2.0;
    }
    for (Point& p : d.points) p = {ox + (p.x - minX) * sx, oy + (p.y - minY) * sy};
}

Formation finish(Formation f, const Drawing& d) {
    for (size_t i = 0; i < d.birds.size(); ++i) {
        FormationBird b = d.birds[i];
        b.x = std::clamp(static_cast<int32_t>(std::lround(d.points[i].x)), f.minX, f.maxX);
        b.y = std::clamp(static_cast<int32_t>(std::lround(d.points[i].y)), f.minY, f.maxY);
        f.birds.push_back(b);
    }
    return f;
}

// Points k/n .. m/n of the way along a segment.
std::vector<Point> along(const Point& a, const Point& b, int n, int fromK, int toK) {
    std::vector<Point> out;
    for (int k = fromK; k <= toK; ++k) out.push_back(lerp(a, b, static_cast<double>(k) / n));
    return out;
}

// An arrow flying left: three large birds along the head, wings of eight, a shaft of twelve
// ending in fletching.
Formation arrow() {
    Formation f{-2, 945, 181, 559, {}};
    Drawing d;
    d.add(8, along({-2, 370}, {262, 370}, 2, 0, 2));
    Point tip{-2, 370};
    d.add(3, along(tip, {300, 559}, 4, 1, 4));
    d.add(3, along(tip, {300, 181}, 4, 1, 4));
    d.add(1, along({360, 370}, {780, 370}, 7, 0, 7));
    d.add(1, std::vector<Point>{{860, 430}, {945, 490}, {860, 310}, {945, 250}});
    return finish(f, d);
}

// A ring of 24 with two eyes and a big bird in the middle: a face.
Formation face() {
    Formation f{72, 771, 20, 552, {}};
    Drawing d;
    Point c{421.5, 286};
    for (int i = 0; i < 24; ++i) {
        double a = i * 15.0 * PI / 180.0;
        d.add(2, Point{c.x + 349.5 * std::cos(a), c.y + 266.0 * std::sin(a)});
    }
    d.add(6, std::vector<Point>{{300, 360}, {543, 360}});
    d.add(9, Point{421.5, 200});
    return finish(f, d);
}

// Four nested arches, a rainbow standing on the lower edge.
Formation rainbow() {
    Formation f{57, 959, 238, 553, {}};
    Drawing d;
    Point c{508, 238};
    struct Arch {
        int kind, count;
        double rx, ry;
    };
    for (const Arch& a : {Arch{3, 8, 270, 189}, Arch{2, 10, 360, 252}, Arch{4, 6, 180, 126}, Arch{1, 10, 451, 315}}) {
        for (int j = 0; j < a.count; ++j) {
            double t = (180.0 * j / (a.count - 1)) * PI / 180.0;
            d.add(a.kind, Point{c.x + a.rx * std::cos(t), c.y + a.ry * std::sin(t)});
        }
    }
    return finish(f, d);
}

// A waving flag of four rows.
Formation flag() {
    Formation f{64, 945, 27, 553, {}};
    Drawing d;
    struct Row {
        int kind, count;
        double base;
    };
    for (const Row& r : {Row{1, 12, 513}, Row{0, 12, 364}, Row{0, 12, 216}, Row{2, 10, 67}}) {
        for (int i = 0; i < r.count; ++i) {
            double x = 64.0 + 881.0 * i / (r.count - 1);
            d.add(r.kind, Point{x, r.base + 40.0 * std::sin(2.0 * PI * (x - 64.0) / 440.0)});
        }
    }
    return finish(f, d);
}

// A great X: the eight outer birds large, the five inner ones around the crossing.
Formation cross() {
    Formation f{94, 947, 14, 602, {}};
    Drawing d;
    Point a0{94, 14}, a1{947, 602}, b0{94, 602}, b1{947, 14};
    for (int k : {0, 1, 5, 6}) d.add(8, lerp(a0, a1, k / 6.0));
    for (int k : {0, 1, 5, 6}) d.add(8, lerp(b0, b1, k / 6.0));
    for (int k : {2, 4}) d.add(7, lerp(a0, a1, k / 6.0));
    for (int k : {2, 4}) d.add(7, lerp(b0, b1, k / 6.0));
    d.add(7, lerp(a0, a1, 0.5));
    return finish(f, d);
}

// A flight of geese: a wide chevron pointing left, led by five large birds.
Formation geese() {
    Formation f{65, 1062, 98, 565, {}};
    Drawing d;
    Point tip{65, 331.5}, up{1062, 565}, down{1062, 98};
    d.add(7, tip);
    d.add(7, along(tip, up, 12, 1, 2));
    d.add(7, along(tip, down, 12, 1, 2));
    d.add(0, along(tip, up, 12, 3, 12));
    d.add(0, along(tip, down, 12, 3, 12));
    return finish(f, d);
}

Stroke heartCurve(double scale) {
    Stroke s;
    for (int i = 0; i <= 256; ++i) {
        double t = 2.0 * PI * i / 256;  // from the cleft, so a bird sits in it
        double x = 16.0 * std::pow(std::sin(t), 3);
        double y = 13.0 * std::cos(t) - 5.0 * std::cos(2 * t) - 2.0 * std::cos(3 * t) - std::cos(4 * t);
        s.push_back({x * scale, y * scale});
    }
    return s;
}

// A heart inside a heart.
Formation heart() {
    Formation f{67, 1002, 31, 631, {}};
    Drawing d;
    d.add(6, sample({heartCurve(0.64)}, 15, true));
    d.add(3, sample({heartCurve(1.0)}, 19, true));
    fit(d, f, true);
    return finish(f, d);
}

// The word GOLD, one letter per group.
Formation word() {
    Formation f{41, 1517, 141, 602, {}};
    Drawing d;
    const double w = 300.0, h = 461.0, gap = (1476.0 - 4 * w) / 3.0, bottom = 141.0;
    auto box = [&](int letter, std::vector<Stroke> strokes) {
        double left = 41.0 + letter * (w + gap);
        for (Stroke& s : strokes)
            for (Point& p : s) p = {left + p.x * w, bottom + p.y * h};
        return strokes;
    };
    Stroke g = arc({0.5, 0.5}, 0.5, 0.5, 45.0, 345.0);
    g.push_back({g.back().x, 0.5});
    g.push_back({0.6, 0.5});
    d.add(1, sample(box(0, {g}), 16, false));
    d.add(2, sample(box(1, {arc({0.5, 0.5}, 0.5, 0.5, 90.0, 450.0)}), 18, true));
    d.add(1, sample(box(2, {Stroke{{0, 1}, {0, 0}, {0.85, 0}}}), 10, false));
    Stroke dl{{0, 0}, {0, 1}, {0.35, 1}};
    Stroke bowl = arc({0.35, 0.5}, 0.65, 0.5, 90.0, -90.0);
    dl.insert(dl.end(), bowl.begin() + 1, bowl.end());
    dl.push_back({0, 0});
    d.add(2, sample(box(3, {dl}), 13, true));
    return finish(f, d);
}

// The given drawing of the golden-egg bird with two large guards and eight escorts.
Formation escort() {
    return Formation{157,
                     899,
                     126,
                     667,
                     {{11, 518, 398},
                      {8, 237, 416},
                      {8, 819, 390},
                      {5, 268, 629},
                      {5, 411, 632},
                      {5, 574, 631},
                      {5, 737, 628},
                      {5, 264, 165},
                      {5, 408, 161},
                      {5, 579, 163},
                      {5, 761, 165}}};
}

// Three rolling waves of small birds.
Formation waves() {
    Formation f{46, 1372, 229, 585, {}};
    Drawing d;
    int counts[3] = {20, 21, 20};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < counts[r]; ++i) {
            double x = 1326.0 * i / (counts[r] - 1);
            d.add(0, Point{x, r * 75.0 + 110.0 * std::sin(2.0 * PI * x / 663.0)});
        }
    }
    fit(d, f, false);
    return finish(f, d);
}

// Four flights of geese one behind the other, each a chevron pointing left.
Formation flights() {
    Formation f{27, 1390, 213, 702, {}};
    Drawing d;
    struct Flight {
        int kind, count;
        double dx, dy;
    };
    double tipX = 0.0;
    for (const Flight& fl :
         {Flight{1, 9, 55, 45}, Flight{0, 15, 50, 35}, Flight{3, 9, 65, 50}, Flight{5, 11, 70, 48}}) {
        int arm = (fl.count - 1) / 2;
        d.add(fl.kind, Point{tipX, 0});
        for (int k = 1; k <= arm; ++k) {
            d.add(fl.kind, Point{tipX + k * fl.dx, k * fl.dy});
            d.add(fl.kind, Point{tipX + k * fl.dx, -k * fl.dy});
        }
        tipX += arm * fl.dx + 90.0;
    }
    fit(d, f, false);
    return finish(f, d);
}

// A figure of eight lying down, a large bird at the heart of each loop.
Formation infinity() {
    Formation f{30, 1009, 213, 619, {}};
    Drawing d;
    auto lemniscate = [](double t) {
        double s = std::sin(t), c = std::cos(t), q = 1.0 + s * s;
        return Point{c / q, s * c / q};
    };
    d.add(10, std::vector<Point>{{-0.62, 0}, {0.62, 0}});
    for (int i = 0; i < 15; ++i) d.add(1, lemniscate(PI / 2 + PI * (i + 0.5) / 15));
    for (int i = 0; i < 18; ++i) d.add(2, lemniscate(-PI / 2 + PI * (i + 0.5) / 18));
    fit(d, f, false);
    return finish(f, d);
}

// Four staggered rows, a honeycomb.
Formation honeycomb() {
    Formation f{84, 930, 235, 620, {}};
    Drawing d;
    const double step = 846.0 / 5.0;
    struct Row {
        int kind, count;
        double y;
    };
    const Row rows[] = {{3, 6, 620}, {4, 5, 620 - 385.0 / 3}, {5, 6, 620 - 2 * 385.0 / 3}, {6, 5, 235}};
    for (const Row& r : rows) {
        double start = r.count == 6 ? 84.0 : 84.0 + step / 2;
        for (int i = 0; i < r.count; ++i) d.add(r.kind, Point{start + i * step, r.y});
    }
    return finish(f, d);
}

// Twelve columns by six rows, filled row by row in alternating directions.
Formation grid() {
    Formation f{143, 978, 220, 617, {}};
    Drawing d;
    const double rows[6] = {596, 524, 451, 381, 310, 240};
    for (int r = 0; r < 6; ++r) {
        for (int i = 0; i < 12; ++i) {
            int c = r % 2 == 0 ? i : 11 - i;
            d.add(0, Point{172.0 + 777.0 * c / 11.0, rows[r]});
        }
    }
    return finish(f, d);
}

// A five-pointed star outline, four birds to each edge.
Formation star() {
    Formation f{103, 913, 179, 651, {}};
    Drawing d;
    Stroke s;
    for (int i = 0; i <= 10; ++i) {
        double r = i % 2 == 0 ? 1.0 : 0.56;
        double a = (90.0 + 36.0 * i) * PI / 180.0;
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    d.add(2, sample({s}, 40, true));
    fit(d, f, true);
    return finish(f, d);
}

std::array<Formation, FORMATION_COUNT> buildTable() {
    return {arrow(), face(),   rainbow(), flag(),     cross(),     geese(), heart(), word(),
            waves(), escort(), flights(), infinity(), honeycomb(), grid(),  star()};
}

}  // namespace

const std::array<Formation, FORMATION_COUNT> FORMATION_TABLE = buildTable();
