#pragma once
// Decodes the models and sounds that the scene's files name on worker threads, from before the
// scene is built, so that building (AssetLoaders.h) finds them decoded: reading and decoding them
// was most of the build's time, and a front end can start this while it opens its window, its GL
// context and its audio device, which mostly wait.
//
// The files are found by reading scene/main.json and what it names (other scene files and
// prefabs) for strings that start with "models/", "sounds/" or "music/", in the order the build
// asks for them. A file that cannot be read or decoded is left to the build, which then reads it
// itself and reports the fault as it would have without a prefetch. Decoded assets are shared and
// immutable, so handing one over across threads needs no more than the lock here.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace gw {

class AudioClip;
struct Model;

class AssetPrefetch {
public:
    // Starts `threads` workers (at least one) at once.
    AssetPrefetch(std::string contentFolder, int threads);
    // Stops handing out new files and waits for those being decoded; what nobody took is dropped.
    ~AssetPrefetch();
    AssetPrefetch(const AssetPrefetch&) = delete;
    AssetPrefetch& operator=(const AssetPrefetch&) = delete;

    // The decoded file at `path` (relative to the content folder), waiting while a worker decodes
    // it; nullptr when this prefetch does not hold it, could not decode it, or no worker has
    // started on it yet (the caller is then quicker decoding it itself). Each file is given once.
    std::shared_ptr<const Model> TakeModel(const std::string& path);
    std::shared_ptr<const AudioClip> TakeClip(const std::string& path);
    // Waits until the workers have been through every file: what a Take then gives no longer
    // depends on how far they had come. For tests.
    void WaitForAll();

    // The content-relative model and sound files named by the scene, each once, in the order the
    // scene's build comes upon them. Files that cannot be read are skipped.
    static std::vector<std::string> NamedFiles(const std::string& contentFolder);

    // Workers worth starting: one for each processor this process may run on, at most a few. The
    // thread that builds mostly waits for them at first, and the others wait on the display and
    // the audio device.
    static int WorkerCount();

private:
    enum class State { Queued, Decoding, Done, Given };
    struct Job {
        std::string path;
        State state = State::Queued;
        std::shared_ptr<const Model> model;     // at most one of these two, once Done
        std::shared_ptr<const AudioClip> clip;
    };

    void Work();
    Job* Claim(const std::string& path, std::unique_lock<std::mutex>& lock);

    std::string folder;
    std::mutex mutex;
    std::condition_variable decoded;
    std::vector<Job> jobs;                              // fixed once the workers run
    std::unordered_map<std::string, std::size_t> byPath;
    std::size_t next = 0;                               // the first job no worker has looked at
    bool stopping = false;
    std::vector<std::thread> workers;
};

} // namespace gw
