/*
 * Decodes the models and sounds named by the scene files on worker threads, and hands each one
 * over at most once. The constructor scans the scene files, fills the job list and then starts the
 * workers; from then on one mutex guards the job states and results. A worker takes a job from
 * Queued through Decoding to Done, and Claim marks it Given. A failed decode ends as a null
 * result, on which the content loaders read the file themselves.
 */
#include "content/AssetPrefetch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include <algorithm>
#include <unordered_set>

#include "platform/audio/AudioClip.h"
#include "platform/loading/SceneLoader.h"
#include "platform/scene3d/Model.h"
#include "platform/scene3d/ModelLoader.h"

namespace gw {

namespace {

constexpr const char* MainFile = "scene/main.json";
constexpr int MaxWorkers = 3;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsModel(const std::string& path)
{
    return StartsWith(path, "models/");
}

// Every string of a scene file in order, comments and all: a name in a comment is at worst a
// file decoded for nothing. Scene files escape no quotes in the names that matter here.
void CollectFiles(const std::string& folder, const std::string& file, std::unordered_set<std::string>& seen,
                  std::vector<std::string>& found)
{
    // The file is marked before it is read, so scene files that name each other do not recurse for
    // ever.
    if (!seen.insert(file).second) return;
    std::string text;
    try {
        text = ReadTextFile(folder + "/" + file);
    } catch (const std::exception&) {
        return;
    }
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) break;
        // Quotes are taken in pairs. In "a": "models/x.glb" the first pair gives a, the search
        // resumes after its closing quote, and the second pair gives models/x.glb.
        const std::string value = text.substr(open + 1, close - open - 1);
        if (StartsWith(value, "scene/") && EndsWith(value, ".json")) {
            CollectFiles(folder, value, seen, found);
        } else if ((IsModel(value) && (EndsWith(value, ".glb") || EndsWith(value, ".gltf"))) ||
                   ((StartsWith(value, "sounds/") || StartsWith(value, "music/")) && EndsWith(value, ".wav"))) {
            if (seen.insert(value).second) found.push_back(value);
        }
        open = text.find('"', close + 1);
    }
}

} // namespace

std::vector<std::string> AssetPrefetch::NamedFiles(const std::string& contentFolder)
{
    std::unordered_set<std::string> seen;
    std::vector<std::string> found;
    CollectFiles(contentFolder, MainFile, seen, found);
    return found;
}

int AssetPrefetch::WorkerCount()
{
    // The processors this process may use, which a pinned run has fewer of than the machine.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    CPU_ZERO(&set);
    // A failed call counts as one processor.
    const int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
#else
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
#endif
    // hardware_concurrency may return 0 when the number is unknown, which becomes 1 here; 2 stays
    // 2, and 16 becomes 3.
    return std::clamp(processors, 1, MaxWorkers);
}

AssetPrefetch::AssetPrefetch(std::string contentFolder, int threads) : folder(std::move(contentFolder))
{
    for (std::string& path : NamedFiles(folder)) {
        // The size before the append is the new job's index, and the path is copied as the key
        // before it is moved into the job.
        byPath.emplace(path, jobs.size());
        Job& job = jobs.emplace_back();
        job.path = std::move(path);
    }
    // The workers start last because the list above is filled without the lock. Even a count of 0
    // or less gives one worker.
    for (int i = 0; i < std::max(1, threads); ++i) workers.emplace_back([this] { Work(); });
}

AssetPrefetch::~AssetPrefetch()
{
    {
        // Workers read the flag under the same mutex. One that is decoding finishes its file
        // before it sees the flag, so the join may wait that long; queued jobs are left undone.
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    for (std::thread& worker : workers) worker.join();
}

void AssetPrefetch::Work()
{
    std::unique_lock lock(mutex);
    while (!stopping) {
        while (next < jobs.size() && jobs[next].state != State::Queued) ++next;
        // Jobs claimed while still queued were stepped over above. No job goes back to Queued, so
        // a worker that reaches the end can finish.
        if (next == jobs.size()) return;
        Job& job = jobs[next++];
        job.state = State::Decoding;
        const std::string path = folder + "/" + job.path;
        const bool model = IsModel(job.path);
        // Decoding runs unlocked so that other workers and callers can go on; the Decoding state
        // makes Claim wait for this job meanwhile.
        lock.unlock();
        std::shared_ptr<const Model> decodedModel;
        std::shared_ptr<const AudioClip> decodedClip;
        try {
            std::string error;   // the build reports it when it reads the file itself
            if (model) {
                decodedModel = ModelLoader::Load(path, error);
            } else {
                decodedClip = AudioClip::LoadWav(path, error);
            }
        } catch (const std::exception&) {
            // Out of memory, most likely: the build tries again and reports it.
        }
        lock.lock();
        job.model = std::move(decodedModel);
        job.clip = std::move(decodedClip);
        job.state = State::Done;
        // WaitForAll and Claim wait on this one condition for different things, so all waiters are
        // woken to test their own.
        decoded.notify_all();
    }
}

void AssetPrefetch::WaitForAll()
{
    std::unique_lock lock(mutex);
    decoded.wait(lock, [this] {
        return std::none_of(jobs.begin(), jobs.end(), [](const Job& job) {
            return job.state == State::Queued || job.state == State::Decoding;
        });
    });
}

AssetPrefetch::Job* AssetPrefetch::Claim(const std::string& path, std::unique_lock<std::mutex>& lock)
{
    const auto it = byPath.find(path);
    if (it == byPath.end()) return nullptr;
    Job& job = jobs[it->second];
    // Only a job being decoded is waited for. One still queued is marked Given at once, so the
    // workers skip it and the caller gets null and loads the file itself. A second claim of the
    // same path also gets null.
    decoded.wait(lock, [&job] { return job.state != State::Decoding; });
    const bool ready = job.state == State::Done;
    job.state = State::Given;
    return ready ? &job : nullptr;
}

std::shared_ptr<const Model> AssetPrefetch::TakeModel(const std::string& path)
{
    // The lock is passed to Claim so its wait can release it, and is still held while the result
    // is moved out.
    std::unique_lock lock(mutex);
    Job* job = Claim(path, lock);
    return job ? std::move(job->model) : nullptr;
}

std::shared_ptr<const AudioClip> AssetPrefetch::TakeClip(const std::string& path)
{
    std::unique_lock lock(mutex);
    Job* job = Claim(path, lock);
    return job ? std::move(job->clip) : nullptr;
}

} // namespace gw
