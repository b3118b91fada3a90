/*
 * Turns strings into GL textures and keeps them for reuse. On a miss, get() takes a font from
 * font(), rasterises, uploads, puts the entry at the front of lru_ and calls evict(). lru_ holds
 * the entries and index_ holds iterators into it, so both must change together. The GL context
 * must be current for get() and the destructor.
 */
#include "engine/render/text_cache.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace engine::render::gl {
namespace {

int clamp_size(int px) { return std::clamp(px, 4, 256); }

// 32 px bold "Go" becomes "32b|Go"; the letter ends the digits, so text starting with a digit
// cannot collide with another size.
std::string make_key(std::string_view text, int px, bool bold) {
    std::string k = std::to_string(px) + (bold ? "b|" : "r|");
    k.append(text);
    return k;
}

}  // namespace

TextCache::TextCache(std::string font_dir, size_t max_entries)
    : font_dir_(std::move(font_dir)), max_entries_(std::max<size_t>(max_entries, 1)) {
    ttf_ready_ = TTF_Init() == 0;  // reference counted by SDL_ttf
    if (!ttf_ready_) error_ = std::string("TTF_Init failed: ") + TTF_GetError();
}

TextCache::~TextCache() {
    for (Entry& e : lru_) glDeleteTextures(1, &e.tex.texture);
    // Fonts must be closed before TTF_Quit; a font that failed to open is stored as null.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* TextCache::font(int px, bool bold) {
    if (!ttf_ready_) return nullptr;
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = font_dir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);  // 72 dpi: point size == pixel size
    if (!f) error_ = "cannot open font " + path + ": " + TTF_GetError();
    fonts_[key] = f;  // a failure is remembered too, so it is reported once, not per frame
    return f;
}

Vec2 TextCache::measure(std::string_view text, int pixel_size, bool bold) {
    TTF_Font* f = font(clamp_size(pixel_size), bold);
    if (!f || text.empty()) return {};
    int w = 0, h = 0;
    TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
    return {float(w), float(h)};
}

const TextTexture* TextCache::get(std::string_view text, int pixel_size, bool bold) {
    if (text.empty()) return nullptr;
    const int px = clamp_size(pixel_size);
    std::string key = make_key(text, px, bold);
    auto hit = index_.find(key);
    if (hit != index_.end()) {
        // splice relinks the node without copying it, so the iterator in index_ and texture
        // pointers returned earlier stay valid.
        lru_.splice(lru_.begin(), lru_, hit->second);
        hit->second->last_frame = frame_;
        return &hit->second->tex;
    }
    TTF_Font* f = font(px, bold);
    if (!f) return nullptr;
    ++misses_;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // ABGR8888 is R, G, B, A in memory on little-endian machines: GL's RGBA bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;

    TextTexture tex;
    tex.width = rgba->w;
    tex.height = rgba->h;
    glGenTextures(1, &tex.texture);
    glBindTexture(GL_TEXTURE_2D, tex.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length counts pixels while pitch counts bytes: a pitch of 256 is 64 pixels. It is reset
    // below so later uploads are not read with this stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);

    lru_.push_front(Entry{key, tex, frame_});
    index_[key] = lru_.begin();
    // The new entry carries the current frame_, so evict() cannot remove it before its address is
    // returned.
    evict();
    return &lru_.front().tex;
}

// get() stamps entries as it moves them to the front, so a back entry from this frame means they
// all are; the cache may then exceed max_entries_ until a later miss.
void TextCache::evict() {
    // Oldest first, but never a texture already queued for drawing in this frame.
    while (lru_.size() > max_entries_ && lru_.back().last_frame != frame_) {
        glDeleteTextures(1, &lru_.back().tex.texture);
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

}  // namespace engine::render::gl
