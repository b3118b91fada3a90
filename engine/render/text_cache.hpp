#pragma once
// Internal to engine/render: UI strings rasterised by SDL_ttf into GL textures, cached
// with least-recently-used eviction. Strings are rasterised white and tinted when drawn,
// so a colour fade or a team colour does not fill the cache with copies.
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"
#include "engine/render/gl_common.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine::render::gl {

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;
};

class TextCache {
public:
    // Fonts are DejaVuSans.ttf and DejaVuSans-Bold.ttf in font_dir.
    TextCache(std::string font_dir, size_t max_entries);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Marks the start of a frame: entries used in this frame are never evicted during it.
    void begin_frame() { ++frame_; }
    // The texture for this string, rasterised on a miss; null for empty text or a missing font.
    const TextTexture* get(std::string_view text, int pixel_size, bool bold);
    // Pixel size of the string without rasterising it.
    Vec2 measure(std::string_view text, int pixel_size, bool bold);

    size_t size() const { return lru_.size(); }
    long misses() const { return misses_; }
    // Last font problem, empty when fonts load.
    const std::string& error() const { return error_; }

private:
    struct Entry {
        std::string key;
        TextTexture tex;
        long last_frame = 0;
    };
    TTF_Font* font(int pixel_size, bool bold);
    void evict();

    std::string font_dir_;
    size_t max_entries_;
    bool ttf_ready_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::list<Entry> lru_;  // front = most recently used
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    long frame_ = 0;
    long misses_ = 0;
    std::string error_;
};

}  // namespace engine::render::gl
