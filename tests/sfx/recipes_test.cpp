// The synthesised sound set: every name the game plays is there, effects stay
// in their headroom and length, have silent ends and no DC, stay soft, and
// variants of one sound are audibly different.
#include "tools/sfxgen/recipes.h"
#include "tools/sfxgen/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using sfx::Samples;

// Written out by hand instead of being taken from the recipes, so the comparison in the first test
// has an independent side. There are 25 single names and 30 numbered variants, 55 in all.
std::vector<std::string> expectedNames() {
    std::vector<std::string> names{"pop",
                                   "win",
                                   "gamelose",
                                   "brain",
                                   "push",
                                   "select",
                                   "drag",
                                   "drag_stop",
                                   "click_ok_pro",
                                   "click_bad",
                                   "quest_open",
                                   "quest_close",
                                   "explosion",
                                   "break",
                                   "puke",
                                   "kata",
                                   "saw",
                                   "walk",
                                   "horse_c1",
                                   "horse_c2",
                                   "bow_string_pull",
                                   "bow_string_release",
                                   "arrow_swoosh",
                                   "arrow_target_hit",
                                   "bgmusic"};
    // Appends stem_01, stem_02 and so on, padding below ten so that the suffix is an underscore
    // and two digits. VariantsOfOneSoundDifferAudibly recognises variants by exactly that shape,
    // so a third digit would drop out of its check.
    const auto family = [&](const std::string& stem, int count) {
        for (int i = 1; i <= count; ++i) {
            names.push_back(stem + (i < 10 ? "_0" : "_") + std::to_string(i));
        }
    };
    family("gun_shotgun_shot", 4);
    family("footstep_grass_walk", 9);
    family("cannon_fire", 5);
    family("explosion_large", 4);
    family("bullet_impact_wood_light", 8);
    return names;
}

// Rendered once for the whole program: the set takes about a second.
const std::map<std::string, Samples>& rendered() {
    // A function-local static runs the lambda on the first call and keeps the map until the
    // program ends. It is never changed afterwards, so tests may hold pointers to its samples.
    static const std::map<std::string, Samples> all = [] {
        std::map<std::string, Samples> m;
        for (const sfx::Recipe& r : sfx::recipes()) {
            // A repeated name would overwrite the earlier sound here without notice; the duplicate
            // is caught by the multiset comparison in the first test instead.
            m[r.name] = sfx::renderRecipe(r);
        }
        return m;
    }();
    return all;
}

// Keeps the recipes of kind Effect, so music is not held to the rules for short sounds. The
// pointers refer to the elements of sfx::recipes() and are good only as long as those elements
// stay in place.
std::vector<const sfx::Recipe*> effects() {
    std::vector<const sfx::Recipe*> out;
    for (const sfx::Recipe& r : sfx::recipes()) {
        if (r.kind == sfx::SoundKind::Effect) {
            out.push_back(&r);
        }
    }
    return out;
}

// Measures the loudness after rounding to 16 bits, as the samples would be stored, and scales it
// back to 0..1. A stored 16384 gives about 0.50002, and an empty sound gives 0.
double storedPeak(const Samples& s) {
    double p = 0.0;
    for (std::int16_t v : sfx::quantise(s)) {
        p = std::max(p, std::abs(static_cast<double>(v)) / 32767.0);
    }
    return p;
}

// Zero crossings per second: a rough brightness (a pure tone gives 2 x Hz).
double crossingsPerSecond(const Samples& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Zero counts as not negative, so touching zero from above is no crossing. The run 0.2, 0,
        // -0.1, 0 counts two: one going into -0.1 and one coming out.
        n += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
    }
    return n / sfx::secondsOf(s);
}

// Both bounds are inclusive and in seconds.
struct LengthRule {
    std::string prefix;
    double minSeconds;
    double maxSeconds;
};

// First matching prefix wins; the last rule catches everything else.
const std::vector<LengthRule> kLengthRules{
    {"select", 0.03, 0.15},
    {"click_", 0.03, 0.15},
    {"drag", 0.05, 0.2},
    {"pop", 0.05, 0.2},
    {"win", 1.2, 1.8},
    {"gamelose", 0.8, 2.0},
    {"footstep_", 0.08, 0.35},
    {"bullet_impact", 0.04, 0.2},
    {"explosion_large", 1.0, 2.5},
    {"bgmusic", 30.0, 60.0},
    {"", 0.05, 1.5},
};

// The order of the table decides: "drag_stop" takes the "drag" rule, while plain "explosion" does
// not begin with "explosion_large" and falls through to the last one. That catch-all must stay at
// the end, because it also keeps find_if from returning end(), which must not be dereferenced.
const LengthRule& ruleFor(const std::string& name) {
    return *std::find_if(kLengthRules.begin(), kLengthRules.end(),
                         [&](const LengthRule& r) { return name.starts_with(r.prefix); });
}

TEST(SfxRecipes, EveryNameTheGamePlaysHasExactlyOneRecipe) {
    // A multiset keeps duplicates, so two recipes with one name make the sets differ; a plain set
    // would hide them. The comparison also fails on a name that is absent or one that nobody
    // expects.
    std::multiset<std::string> have;
    for (const sfx::Recipe& r : sfx::recipes()) {
        have.insert(r.name);
    }
    const std::vector<std::string> want = expectedNames();
    EXPECT_EQ(have, std::multiset<std::string>(want.begin(), want.end()));
    EXPECT_FALSE(sfx::renderSound("no_such_sound").has_value());
    EXPECT_TRUE(sfx::renderSound("pop").has_value());
}

TEST(SfxRecipes, EffectsKeepTheirHeadroomSilentEndsAndNoDc) {
    for (const sfx::Recipe* r : effects()) {
        SCOPED_TRACE(r->name);
        const Samples& s = rendered().at(r->name);
        // Stops this test before front() and back(), which are undefined on an empty vector.
        ASSERT_FALSE(s.empty());
        // One 16-bit step is about 0.00003, so the allowance covers roughly three steps of
        // rounding above the limit.
        EXPECT_LE(storedPeak(s), sfx::kEffectPeakMax + 1e-4);
        // Quiet sounds would vanish next to the music.
        EXPECT_GE(storedPeak(s), 0.1);
        // A sound that starts or stops away from zero makes a jump in the output, which is heard
        // as a click.
        EXPECT_LT(std::abs(s.front()), 1e-3);
        EXPECT_LT(std::abs(s.back()), 1e-3);
        // Summed in double, since adding many thousands of small floats would gather rounding
        // error near the size of the limit. The mean must stay below 1e-5, about a third of one
        // 16-bit step.
        double sum = 0.0;
        for (float v : s) {
            sum += v;
        }
        EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 1e-5);
    }
}

TEST(SfxRecipes, LengthsSuitWhatEachSoundIs) {
    // Goes through the whole rendered set, music included, unlike the tests built on effects().
    for (const auto& [name, s] : rendered()) {
        SCOPED_TRACE(name);
        const LengthRule& rule = ruleFor(name);
        EXPECT_GE(sfx::secondsOf(s), rule.minSeconds);
        EXPECT_LE(sfx::secondsOf(s), rule.maxSeconds);
    }
}

// Adds the sounds sample by sample from a common start. Nothing is clamped, so the peak of the
// result can go past 1 and show how far a mix would clip.
Samples sumAligned(const std::vector<const Samples*>& parts) {
    Samples mix;
    for (const Samples* p : parts) {
        // Growing fills just the new tail with silence and keeps what is already summed, so the
        // parts may come in any order of length.
        if (mix.size() < p->size()) {
            mix.resize(p->size(), 0.0f);
        }
        for (std::size_t i = 0; i < p->size(); ++i) {
            mix[i] += (*p)[i];
        }
    }
    return mix;
}

TEST(SfxRecipes, EightEffectsStartedTogetherDoNotClip) {
    // Started on the same sample, the worst case: the loudest eight of all,
    // a volley of eight wood hits, and a battle of eight booms.
    std::vector<const Samples*> loudest;
    for (const sfx::Recipe* r : effects()) {
        loudest.push_back(&rendered().at(r->name));
    }
    std::sort(loudest.begin(), loudest.end(),
              [](const Samples* a, const Samples* b) { return sfx::peakOf(*a) > sfx::peakOf(*b); });
    // Keeps the first eight after the descending sort. This needs at least eight effects, because
    // a shorter list would be filled up with null pointers.
    loudest.resize(8);

    std::vector<const Samples*> volley;
    std::vector<const Samples*> battle;
    for (const auto& [name, s] : rendered()) {
        if (name.starts_with("bullet_impact_wood")) {
            volley.push_back(&s);
        }
        if (name.starts_with("cannon_fire") || name.starts_with("explosion_large")) {
            battle.push_back(&s);
        }
    }
    // Five cannon shots and four large explosions make nine; the map is in name order, so
    // explosion_large_04 is the one left out.
    battle.resize(8);
    ASSERT_EQ(volley.size(), 8u);

    for (const auto* group : {&loudest, &volley, &battle}) {
        EXPECT_LT(sfx::peakOf(sumAligned(*group)), 1.0);
    }
}

TEST(SfxRecipes, EffectsStaySoft) {
    // Broadband hiss crosses zero over ten thousand times a second; our
    // brightest sounds (whooshes, rustles, clicks) stay well under that.
    constexpr double kMaxCrossingsPerSecond = 6000.0;
    // The limit of 6000 crossings a second is what a pure tone of 3000 Hz would give.
    for (const sfx::Recipe* r : effects()) {
        SCOPED_TRACE(r->name);
        EXPECT_LT(crossingsPerSecond(rendered().at(r->name)), kMaxCrossingsPerSecond);
    }
}

TEST(SfxRecipes, VariantsOfOneSoundDifferAudibly) {
    // Variants differ in length or in colour by at least this much.
    constexpr double kMinRelativeDifference = 0.05;
    std::map<std::string, std::vector<std::string>> families;
    for (const auto& [name, s] : rendered()) {
        const auto cut = name.rfind('_');
        // Accepts an underscore followed by two characters, the first a digit.
        // "footstep_grass_walk_03" passes with the stem "footstep_grass_walk", while "horse_c1"
        // has the right length but a letter after the underscore and is left alone.
        if (cut != std::string::npos && name.size() - cut == 3 && std::isdigit(name[cut + 1])) {
            families[name.substr(0, cut)].push_back(name);
        }
    }
    // Without this, a filter that matched nothing would leave the loops below empty and the test
    // would pass. The five are the families listed in expectedNames().
    ASSERT_EQ(families.size(), 5u);
    // The difference as a share of the larger value: lengths of 1.0 s and 0.9 s give 0.1.
    const auto rel = [](double a, double b) { return std::abs(a - b) / std::max(a, b); };
    for (const auto& [stem, members] : families) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Starting after i compares each pair once and never a sound with itself; nine
            // footsteps make 36 pairs.
            for (std::size_t j = i + 1; j < members.size(); ++j) {
                SCOPED_TRACE(members[i] + " vs " + members[j]);
                const Samples& a = rendered().at(members[i]);
                const Samples& b = rendered().at(members[j]);
                // Taking the larger of the two means one clear difference is enough: variants of
                // equal length pass if their brightness differs by 5 percent.
                const double diff = std::max(rel(sfx::secondsOf(a), sfx::secondsOf(b)),
                                             rel(crossingsPerSecond(a), crossingsPerSecond(b)));
                EXPECT_GE(diff, kMinRelativeDifference);
            }
        }
    }
}

}  // namespace
