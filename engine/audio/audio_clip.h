// A sound held in memory as 16-bit samples, loaded through libsndfile from
// the asset tree by the game's resource name ("sound\\pop" reads
// sound/pop.wav, .ogg or .flac) and cached by the engine's resources.
//
// Loading reads only the file's header (length, channels, rate); the samples
// are decoded when a backend first asks for them, so a silent run (the
// recording backend) never decodes the music.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Resources;

class AudioClip {
public:
    // The cached clip for a resource name; none (and one log line) when the
    // file is missing or unreadable.
    static std::shared_ptr<const AudioClip> load(Resources& resources, std::string_view name);
    // Reads one file; none and one log line when it cannot be read.
    static std::shared_ptr<AudioClip> readFile(const std::filesystem::path& file, std::string resourcePath);
    // A clip made in code (tests, generated sounds). Samples are interleaved.
    static std::shared_ptr<AudioClip> fromSamples(const std::string& resourcePath, std::vector<std::int16_t> samples,
                                                  int channels, int sampleRate);

    AudioClip(std::string resourcePath, std::vector<std::int16_t> samples, int channels, int sampleRate);

    // The file name alone ("pop"), as the game compares clips by name.
    const std::string& name() const { return name_; }
    // The normalised resource path ("sound/pop").
    const std::string& path() const { return path_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    double length() const { return sampleRate_ > 0 ? double(frames()) / sampleRate_ : 0.0; }
    // Decodes on the first call; a file that fails then gives silence (logged once).
    const std::vector<std::int16_t>& samples() const;
    bool decoded() const { return file_.empty(); }
    // Unique for the process's life, so backends can key their copies by it.
    std::uint64_t id() const { return id_; }

private:
    AudioClip(std::string resourcePath, std::filesystem::path file, std::size_t frames, int fileChannels,
              int sampleRate);
    void decode() const;

    std::string path_;
    std::string name_;
    mutable std::filesystem::path file_;  // empty once decoded
    mutable std::vector<std::int16_t> samples_;
    std::size_t frames_ = 0;
    int fileChannels_ = 0;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::uint64_t id_ = 0;
};

}  // namespace eng
