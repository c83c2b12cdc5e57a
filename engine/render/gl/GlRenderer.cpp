// The GL ES 3.0 side of the renderer. Everything that touches GL lives in this folder.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBatching.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/storage/Log.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

namespace {

// Attribute slots shared by the meshes, the instances and the sprites. A model matrix takes one
// slot per column, so LocModel covers 3 to 6 and the tint follows at 7. These numbers have to
// agree with the inputs of the shader sources.
constexpr GLuint LocPosition = 0, LocNormal = 1, LocUv = 2, LocModel = 3, LocTint = 7;
// Counted in rendered frames, not in time: Render calls Purge whenever its frame counter is a
// multiple of this.
constexpr int PurgeEveryFrames = 120;

// One instance as the GPU reads it: a column-major matrix, then the tint, 20 floats or 80 bytes
// with no padding. SetInstanceAttributes computes its offsets from this order, so the two must
// change together.
struct InstanceData {
    float model[16];
    float tint[4];
};

// One corner of a glyph or an interface quad, 9 floats or 36 bytes. The attribute pointers set
// once in Impl's constructor describe this layout. World labels and the interface both use it and
// differ in the matrix they are drawn with.
struct SpriteVertex {
    float position[3];
    float uv[2];
    float color[4];
};

// Returns a shader object that the caller must delete. On failure it deletes the shader itself,
// after the log has been read from it, and throws with the driver's message, cut to what fits in
// the buffer.
GLuint Compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader compile failed: ") + log);
    }
    return s;
}

// A linked program with caches of what has been uploaded to it. GL keeps uniform values in the
// program object across program switches and frames, which is why the caches sit here and not in
// the camera loop. Any code that sets one of the cached uniforms directly must update the cache as
// well, or a later batch will skip an upload it needs.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    // The camera whose uniforms this program holds, and the last batch colours it was given, so a
    // batch uploads only what changed.
    int cameraPass = -1;
    // No ordinary colour is negative, so the first batch compares unequal and uploads its own
    // value.
    Vec4 color{-1.0f};
    Vec3 emission{-1.0f};
    bool failed = false;  // built once and refused by the driver: what needs it is not drawn
    void Build(const std::string& vs, const std::string& fs) { Build(vs.c_str(), fs.c_str()); }
    void Build(const char* vs, const char* fs) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
        // The id is stored before linking, so a failed link throws with a non-zero id. Ready
        // relies on that to delete the program, and it sets the id back to 0.
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        // A shader deleted while attached is only marked for deletion. GL frees it together with
        // the program, so nothing has to remember the two ids.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            throw std::runtime_error(std::string("shader link failed: ") + log);
        }
    }
    // Looks a uniform up by name once and remembers the answer. A name the linked program does not
    // have is remembered too, as -1, and GL ignores uploads to location -1.
    GLint U(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        return locations[name] = glGetUniformLocation(id, name);
    }
};

// The GPU copy of one mesh. The version is the one last uploaded, which EnsureMesh compares with
// the mesh's own. The owner is weak, so this cache does not keep a mesh alive, and Purge can see
// when it has gone.
struct MeshGpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    std::weak_ptr<Mesh> owner;
};

// The GPU copy of one image. Version, size and format describe the last upload and decide between
// no upload, an update in place and a new allocation. The wrap field mirrors the texture's own
// parameter, so every change of that parameter must go through BindTexture or be recorded here.
struct TextureGpu {
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    GLint wrap = GL_CLAMP_TO_EDGE;
    ImageFormat format = ImageFormat::Rgba;
    std::weak_ptr<Image> owner;
};

// The layout of a mesh's vertices in its bound array buffer.
void SetMeshVertexAttributes() {
    glEnableVertexAttribArray(LocPosition);
    glVertexAttribPointer(LocPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(LocNormal);
    glVertexAttribPointer(LocNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(LocUv);
    glVertexAttribPointer(LocUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
}

// Points the model and tint slots at the instance that starts at byteOffset in the bound array
// buffer. GL ES 3.0 has no draw call that takes a first instance, so a batch starts further into
// the buffer by moving these pointers: a batch whose first instance is 3 passes 3 * 80 = 240. The
// vertex array to change must be bound as well.
void SetInstanceAttributes(size_t byteOffset) {
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(LocModel + i);
        glVertexAttribPointer(LocModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(byteOffset + i * 4 * sizeof(float)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex, so
        // all the vertices of one copy see the same matrix.
        glVertexAttribDivisor(LocModel + i, 1);
    }
    glEnableVertexAttribArray(LocTint);
    glVertexAttribPointer(LocTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(byteOffset + 16 * sizeof(float)));
    glVertexAttribDivisor(LocTint, 1);
}

}  // namespace

// Owns the GL objects and the lists reused from frame to frame. Its constructor, its destructor
// and its drawing methods call GL directly, so the renderer's context must be current whenever one
// of them runs.
struct Renderer::Impl {
    Program meshVariants[GlShaders::MeshVariant::Count];
    Program sky, sprite;
    // The sky's three vertices come from the vertex index, so this array has no attributes
    // enabled. It exists so that the sky draw does not pick up another array's attributes.
    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0;
    GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    // Counted in indices, six for a quad, and not in quads.
    size_t spriteIndexCapacity = 0;
    TextureGpu white;
    // Meshes are found by their id, but textures by the image's address. An address can be used
    // again after an image is freed, so EnsureTexture also checks the owner before it trusts an
    // entry.
    std::unordered_map<uint64_t, MeshGpu> meshes;
    std::unordered_map<const Image*, TextureGpu> textures;
    int frame = 0;
    int cameraPass = 0;  // counts camera draws, to know which programs hold the current camera
    // Since the renderer began; a frame's stats report the difference.
    int meshUploads = 0, textureUploads = 0, programsBuilt = 0;

    // Working lists, cleared or refilled for each use and kept here so that their memory is
    // reused. The sprites list serves each camera's labels first and the interface afterwards, so
    // its content must be uploaded before the next user clears it.
    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;
    std::vector<InstanceData> instances;
    std::vector<SpriteVertex> sprites;
    std::vector<UiBatch> uiBatches;

    // Only the interface's program is built at once: the first picture (the logo) needs no other.
    // The rest are built on first use, and before that across the frames after the first (see
    // WarmUpStep), so neither the first picture nor a frame of play waits for a compile.
    Impl() {
        sprite.Build(GlShaders::SpriteVertex, GlShaders::SpriteFragment);
        ++programsBuilt;
        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &instanceBuffer);

        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        glGenBuffers(1, &spriteIbo);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glEnableVertexAttribArray(LocPosition);
        glVertexAttribPointer(LocPosition, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(LocUv);
        glVertexAttribPointer(LocUv, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
        // The tint slot carries a colour for each vertex here. No divisor is set on this array, so
        // it advances with the corners, unlike the same slot in a mesh's array.
        glEnableVertexAttribArray(LocTint);
        glVertexAttribPointer(LocTint, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
        // The element buffer binding is part of the vertex array's state. Binding it while
        // spriteVao is bound is what lets EnsureSpriteIndices and the later draws reach it through
        // the array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
        glBindVertexArray(0);

        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white.id);
        glBindTexture(GL_TEXTURE_2D, white.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        white.wrap = GL_REPEAT;  // GL's default for a new texture
    }

    ~Impl() {
        // Warm-up may have been cut short, in which case its objects still exist. Once it has
        // finished, or before its first step, vao is 0 and there is nothing to free.
        if (warm.vao != 0) FreeWarmUpObjects();
        for (auto& [_, m] : meshes) Free(m);
        for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &white.id);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteBuffers(1, &spriteIbo);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteVertexArrays(1, &emptyVao);
        for (Program& p : meshVariants) glDeleteProgram(p.id);
        glDeleteProgram(sky.id);
        glDeleteProgram(sprite.id);
    }

    // Builds a program the first time it is asked for. A driver that refuses one is reported
    // once; the draws that need it are skipped and the rest of the frame goes on.
    bool Ready(Program& p, const std::string& vs, const std::string& fs, const char* name) {
        // The id and the failed flag together give three states: built, refused, or not tried yet.
        // The last alone goes on to compile, so a refused program costs neither another compile
        // nor another log line in later frames.
        if (p.id != 0) return true;
        if (p.failed) return false;
        try {
            p.Build(vs, fs);
            ++programsBuilt;
            return true;
        } catch (const std::exception& e) {
            // A compile error leaves the id at 0, a link error leaves a program behind. Clearing
            // the id matters in both cases, since a non-zero id is taken as ready to draw.
            if (p.id != 0) glDeleteProgram(p.id);
            p.id = 0;
            p.failed = true;
            Log::Error(std::string("renderer: the ") + name + " program cannot be built, what needs it is not drawn: " +
                       e.what());
            return false;
        }
    }
    // Returns null when the driver refused this variant, and callers must then skip the draw. The
    // pointer refers to an element of a fixed array, so it stays valid as long as Impl does.
    Program* MeshProgram(GlShaders::MeshVariant v) {
        Program& p = meshVariants[v.Index()];
        if (!Ready(p, GlShaders::MeshVertexSource(v), GlShaders::MeshFragmentSource(v), "mesh")) return nullptr;
        return &p;
    }
    Program* SkyProgram() { return Ready(sky, GlShaders::SkyVertex, GlShaders::SkyFragment, "sky") ? &sky : nullptr; }

    // The software rasteriser turns a program into machine code only when it first draws with it,
    // for each set of blend, depth and sampler states it meets, and it makes mipmaps with shaders
    // of its own: each of those costs milliseconds. So that none of it lands in a frame of play
    // (the bonus section turns the fog off, which meets four new programs), the frames after the
    // first draw with every program in the states the scene draws in, one program a frame, each a
    // single triangle of no area, which leaves no pixel.
    struct WarmUp {
        GLuint vao = 0, vbo = 0, ibo = 0, instance = 0;  // one vertex, three times; one instance
        GLuint mipmapped = 0, plain = 0;                 // 2 x 2, repeating, as the materials' pictures
        int step = 0;
    } warm;
    // Step 0 makes the objects, step 1 draws the sky, and each mesh variant has a step of its own
    // after that. WarmUpStep maps a step to a variant by subtracting the same 2.
    static constexpr int WarmUpSteps = 2 + GlShaders::MeshVariant::Count;

    GLuint WarmTexture(bool mipmaps) {
        GLuint id = 0;
        const uint8_t px[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // The 16 bytes are four white RGBA texels. The alignment is set explicitly because it is
        // global GL state and applies to whatever upload comes next.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        return id;
    }

    void MakeWarmUpObjects() {
        glGenVertexArrays(1, &warm.vao);
        glGenBuffers(1, &warm.vbo);
        glGenBuffers(1, &warm.ibo);
        glGenBuffers(1, &warm.instance);
        glBindVertexArray(warm.vao);
        const Vertex vertex{};
        glBindBuffer(GL_ARRAY_BUFFER, warm.vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof vertex, &vertex, GL_STATIC_DRAW);
        // A mesh's vertex layout, so the vertex stage warmed is the one meshes use.
        SetMeshVertexAttributes();
        InstanceData one{};
        // Elements 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so the instance has an
        // identity transform.
        for (int i = 0; i < 4; ++i) one.model[i * 5] = 1.0f;
        for (float& t : one.tint) t = 1.0f;
        // glVertexAttribPointer records the array buffer bound at the time of the call. The
        // instance buffer must therefore be bound after the mesh attributes are set and before the
        // instance ones.
        glBindBuffer(GL_ARRAY_BUFFER, warm.instance);
        glBufferData(GL_ARRAY_BUFFER, sizeof one, &one, GL_STATIC_DRAW);
        SetInstanceAttributes(0);
        // Naming one vertex three times gives a triangle of no area, whatever matrix the program
        // holds.
        const uint32_t same[3] = {0, 0, 0};
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, warm.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof same, same, GL_STATIC_DRAW);
        glBindVertexArray(0);
        warm.mipmapped = WarmTexture(true);  // the first mipmaps build the rasteriser's own shaders
        warm.plain = WarmTexture(false);
    }

    void FreeWarmUpObjects() {
        glDeleteBuffers(1, &warm.vbo);
        glDeleteBuffers(1, &warm.ibo);
        glDeleteBuffers(1, &warm.instance);
        glDeleteVertexArrays(1, &warm.vao);
        glDeleteTextures(1, &warm.mipmapped);
        glDeleteTextures(1, &warm.plain);
        // Zeroing the ids makes the destructor's check skip a second free. The step must be set
        // after the reset, which would otherwise put it back to 0 and start the warm-up again.
        warm = WarmUp{};
        warm.step = WarmUpSteps;
    }

    // The blend and depth states of the opaque and the transparent batches (Render's drawBatches).
    static void BatchState(bool transparent) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The mirror in the view matrix turns counter-clockwise world faces clockwise on screen.
        glFrontFace(GL_CW);
        if (transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    // One step a frame, after the frame's own drawing; true while steps are left.
    bool WarmUpStep() {
        if (warm.step >= WarmUpSteps) return false;
        // The step is advanced before the work, so a program the driver refuses is passed over and
        // not tried again on the next frame.
        const int step = warm.step++;
        if (step == 0) {
            MakeWarmUpObjects();
        } else if (step == 1) {
            if (SkyProgram()) {  // as drawSky draws it
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
                glDepthMask(GL_FALSE);
                glDisable(GL_BLEND);
                glDisable(GL_CULL_FACE);
                glUseProgram(sky.id);
                // The sky's corners come from the vertex index alone: three times index 0 is no
                // triangle. Its own attribute-free array, which draws without an index list.
                glBindVertexArray(emptyVao);
                // emptyVao has no element buffer of its own, so the warm-up's is attached to it
                // for this one draw. It is detached again afterwards so that the array does not
                // keep a reference to a buffer that is about to be deleted.
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, warm.ibo);
                glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            }
        } else {
            const GlShaders::MeshVariant v = GlShaders::MeshVariant::FromIndex(step - 2);
            Program* p = v.flatFaces && !v.lit ? nullptr : MeshProgram(v);  // flat faces only matter to light
            if (p) {
                // The program's cached camera pass and colours are left untouched here, so its
                // first real batch still uploads what it needs.
                glUseProgram(p->id);
                glBindVertexArray(warm.vao);
                glActiveTexture(GL_TEXTURE0);
                for (bool transparent : {false, true}) {
                    BatchState(transparent);
                    // The two textures differ in their minifying filter, with and without mipmaps,
                    // and so cover both sampler states EnsureTexture can give a material's
                    // picture. An untextured variant samples nothing, so one draw for each blend
                    // state is enough.
                    for (GLuint texture : {warm.mipmapped, warm.plain}) {
                        if (v.textured) glBindTexture(GL_TEXTURE_2D, texture);
                        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
                        if (!v.textured) break;
                    }
                }
            }
        }
        // Leaves no vertex array bound and turns depth writing back on, since the transparent
        // draws and the sky turn it off and glClear obeys that mask.
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        if (warm.step >= WarmUpSteps) FreeWarmUpObjects();
        return warm.step < WarmUpSteps;
    }

    static void Free(MeshGpu& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }

    // Returns the mesh's GPU copy, creating it on first use and uploading again when the mesh's
    // version has moved on. It can leave vertex array 0 bound, so a caller binds g.vao after this
    // call and not before. References into an unordered_map survive later insertions, but not
    // Purge erasing the entry.
    MeshGpu& EnsureMesh(const std::shared_ptr<Mesh>& m) {
        m->Build();  // a stand-in made on first need
        MeshGpu& g = meshes[m->Id()];
        if (g.vao == 0) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            SetMeshVertexAttributes();
            // Recorded in the vertex array, which is why the upload below can fill the index
            // buffer after binding only the array. The vertex buffer binding is not recorded that
            // way and has to be bound again there.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBindVertexArray(0);
            g.owner = m;
        }
        if (g.version != m->Version()) {
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)),
                         m->vertices.data(), GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                         GL_STATIC_DRAW);
            glBindVertexArray(0);
            g.version = m->Version();
            ++meshUploads;
        }
        return g;
    }

    // The white texture stands in for a missing or malformed image.
    TextureGpu& EnsureTexture(const ImagePtr& image) {
        if (!image) return white;
        if (image->PixelsReleased()) {  // its pixels live in the texture alone while it is current
            auto it = textures.find(image.get());
            // All of these must hold before the texture is used without pixels: it exists, it is
            // of the current version, and it belongs to this image and not to an earlier one at
            // the same address. Otherwise the code goes on to have the picture painted again.
            if (it != textures.end() && it->second.id != 0 && it->second.version == image->version &&
                it->second.owner.lock() == image)
                return it->second;
        }
        image->Paint();  // a picture painted on first need
        if (!image->HasPixels()) return white;
        TextureGpu& t = textures[image.get()];
        if (t.id != 0 && t.owner.lock() != image) {  // an old image freed and its address reused
            glDeleteTextures(1, &t.id);
            t = TextureGpu{};
        }
        if (t.id == 0) {
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            image->mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            t.wrap = GL_CLAMP_TO_EDGE;
            t.owner = image;
            // Any value other than the image's own version would do: it makes the comparison below
            // fail for a texture that has no storage yet.
            t.version = image->version + 1;  // force the first upload
        }
        if (t.version != image->version) {
            glBindTexture(GL_TEXTURE_2D, t.id);
            // GL expects rows padded to four bytes by default. A coverage picture has one byte a
            // texel, so a row 5 texels wide would be read as 8 bytes and the picture would come
            // out sheared.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            GLenum internal = GL_RGBA8, layout = GL_RGBA;
            const uint8_t* data = image->pixels.data();
#ifdef __EMSCRIPTEN__
            // WebGL has no texture swizzle: a coverage picture goes up as white RGBA.
            std::vector<uint8_t> expanded;
            if (image->format == ImageFormat::Coverage) {
                expanded.assign(image->pixels.size() * 4, 255);
                // Only the fourth byte of each texel is replaced, the other three stay 255: a
                // coverage of 128 becomes 255, 255, 255, 128.
                for (size_t i = 0; i < image->pixels.size(); ++i) expanded[i * 4 + 3] = image->pixels[i];
                data = expanded.data();
            }
#else
            if (image->format == ImageFormat::Coverage) {
                internal = GL_R8;
                layout = GL_RED;
            }
#endif
            // Storage of the same size and format is overwritten in place. A new texture has a
            // recorded size of 0 x 0, so its first upload of a real picture takes the other branch
            // and allocates.
            if (t.width == image->width && t.height == image->height && t.format == image->format)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, layout, GL_UNSIGNED_BYTE,
                                data);
            else {
                glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), image->width, image->height, 0,
                             layout, GL_UNSIGNED_BYTE, data);
#ifndef __EMSCRIPTEN__
                // One red byte a texel, sampled as white with it as alpha.
                const bool coverage = image->format == ImageFormat::Coverage;
                // The swizzle belongs to the texture and outlives an upload. It is therefore
                // written when a coverage picture arrives, and put back when the texture changes
                // from coverage to another format.
                if (coverage || t.format == ImageFormat::Coverage) {
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, coverage ? GL_ONE : GL_RED);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, coverage ? GL_ONE : GL_GREEN);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, coverage ? GL_ONE : GL_BLUE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, coverage ? GL_RED : GL_ALPHA);
                }
#endif
            }
            if (image->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
            t.width = image->width;
            t.height = image->height;
            t.format = image->format;
            t.version = image->version;
            // Must follow the upload, because data may point straight into the image's pixels. By
            // now the version is recorded too, so the next call can find the texture by the early
            // path even though the pixels are gone.
            image->ReleasePixels();  // only a picture that asked for it and can be painted again
            ++textureUploads;
        }
        return t;
    }

    // Materials may repeat their texture across a surface; interface and atlas images clamp.
    // The wrap mode is set only when it changes: a texture parameter edit makes the driver rebuild
    // its sampler state.
    void BindTexture(TextureGpu& t, bool repeat) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t.id);
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // A texture object has one wrap mode for all its users. A picture used by both a material
        // and the interface therefore switches mode at each change of user, and the recorded value
        // keeps the repeated binds in between free of parameter edits.
        if (t.wrap == wrap) return;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t.wrap = wrap;
    }

    // Frees the GPU copies whose mesh or image no longer exists. It runs at the start of a frame,
    // before any reference from EnsureMesh or EnsureTexture is held, as erasing an entry would
    // leave such a reference dangling.
    void Purge() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                Free(it->second);
                // erase returns the next entry, so the loop moves the iterator itself only when it
                // keeps one.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Makes sure the shared index buffer covers at least this many quads. Every quad has the same
    // pattern, so the buffer depends on the count alone and is refilled only to grow. When it does
    // grow it leaves vertex array 0 bound, so callers bind spriteVao after calling it.
    void EnsureSpriteIndices(size_t quads) {
        const size_t needed = quads * 6;
        if (needed <= spriteIndexCapacity) return;
        // The smallest buffer holds 1024 quads, or 6144 indices, so short texts do not each cause
        // a refill.
        size_t capacity = std::max<size_t>(needed, 6 * 1024);
        std::vector<uint32_t> idx(capacity);
        for (size_t q = 0; q < capacity / 6; ++q) {
            const uint32_t b = static_cast<uint32_t>(q * 4);
            // Two triangles that share the diagonal from corner 0 to corner 2. Quad 1 starts at
            // vertex 4 and gives 4, 5, 6 and 4, 6, 7, so the corners must be pushed in order round
            // the quad.
            const uint32_t pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(pattern, pattern + 6, idx.begin() + static_cast<long>(q * 6));
        }
        glBindVertexArray(spriteVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        spriteIndexCapacity = capacity;
    }
};

Renderer::Renderer(GlContext& context) : gl(context), textShaper(std::make_shared<BuiltinTextShaper>()) {
    // Impl's constructor creates GL objects, so the context has to be current first.
    gl.MakeCurrent();
    impl = std::make_unique<Impl>();
}

Renderer::~Renderer() {
    gl.MakeCurrent();
    // Released here by hand, while the context is known to be current, and not left to the
    // destruction of the members, which runs after this body.
    impl.reset();
}

void Renderer::SetTextShaper(std::shared_ptr<ITextShaper> shaper) {
    // A null shaper selects the built-in one, so Render can dereference textShaper without a
    // check.
    textShaper = shaper ? std::move(shaper) : std::make_shared<BuiltinTextShaper>();
}

namespace {

// Appends four vertices for one quad, in the corner order that the shared index pattern expects.
// Nothing else is added to the list, which is why a quad's number is the vertex count divided by
// 4.
void PushQuad(std::vector<SpriteVertex>& out, const Vec3 (&p)[4], const Vec2 (&uv)[4], const Color& c) {
    for (int i = 0; i < 4; ++i)
        out.push_back(SpriteVertex{{p[i].x, p[i].y, p[i].z}, {uv[i].x, uv[i].y}, {c.x, c.y, c.z, c.w}});
}

}  // namespace

// Draws one frame. Each camera, in the order AllByDepth gives, gathers its visible meshes, batches
// them, and draws opaque batches, sky, world labels and transparent batches in that order. The
// interface then goes over the whole picture, and one warm-up step may follow. With no drawable
// area it returns early with the stats at zero, and neither the frame counter nor the warm-up
// advances.
void Renderer::Render() {
    Impl& r = *impl;
    stats = Stats{};
    const int width = gl.DrawableWidth(), height = gl.DrawableHeight();
    if (width <= 0 || height <= 0) return;
    Screen::SetSize(width, height);
    if (++r.frame % PurgeEveryFrames == 0) r.Purge();
    // Copies of the running totals, subtracted at the end to give this frame's share.
    const int meshUploads = r.meshUploads, textureUploads = r.textureUploads, programsBuilt = r.programsBuilt;

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // glClear obeys the depth and colour masks, so both are opened before the clear. The scissor
    // is switched off above for the same reason.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const RenderSettings& settings = RenderSettings::Current();
    Vec3 toLight = -settings.defaultLightDirection;
    Vec3 lightColor = Vec3(settings.defaultLightColor) * settings.defaultLightIntensity;
    if (Light* light = Light::Main()) {
        toLight = -light->Direction();
        lightColor = Vec3(light->color) * light->intensity;
    }
    const float toLightLen = glm::length(toLight);
    // A direction of zero length cannot be normalised, as the division would give NaN, so light
    // from straight above is used instead.
    toLight = toLightLen > 0 ? toLight / toLightLen : Vec3(0, 1, 0);

    for (Camera* camera : Camera::AllByDepth()) {
        const Transform& ct = camera->GetTransform();
        const Vec3 camPos = ct.Position();
        const Vec3 camForward = ct.Forward();
        // The camera's rectangle is in fractions of the drawable, with z as width and w as height.
        // On a drawable 1280 wide, an x of 0.5 and a z of 0.5 give a viewport that starts at 640
        // and is 640 wide. A rectangle that rounds to no pixels skips the camera.
        const int vx = static_cast<int>(std::nearbyint(camera->rect.x * static_cast<float>(width)));
        const int vw = static_cast<int>(std::nearbyint(camera->rect.z * static_cast<float>(width)));
        const int vh = static_cast<int>(std::nearbyint(camera->rect.w * static_cast<float>(height)));
        const int vy = static_cast<int>(std::nearbyint(camera->rect.y * static_cast<float>(height)));
        if (vw <= 0 || vh <= 0) continue;
        glViewport(vx, vy, vw, vh);
        // Only a camera drawing to part of the screen scissors: a software rasteriser clears a
        // scissored buffer pixel by pixel rather than all at once.
        if (vx <= 0 && vy <= 0 && vx + vw >= width && vy + vh >= height) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            // A viewport does not limit glClear, the scissor does. Without it this camera's clear
            // would wipe what earlier cameras drew elsewhere on the screen.
            glScissor(vx, vy, vw, vh);
            glEnable(GL_SCISSOR_TEST);
        }

        const Mat4 view = camera->WorldToCameraMatrix();
        const Mat4 proj = camera->ProjectionMatrix();
        const Mat4 viewProj = proj * view;

        // True only if the camera asks for a skybox and the settings hold a material of that kind.
        // A camera that asks without one gets a plain clear in the fog colour. With one, the
        // colour clear is left out, because the sky is drawn over the pixels that geometry left
        // uncovered.
        const bool skybox = camera->clearFlags == CameraClearFlags::Skybox && settings.skybox &&
                            settings.skybox->Kind() == ShaderKind::Skybox;
        GLbitfield clear = 0;
        if (camera->clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
        if (camera->clearFlags == CameraClearFlags::SolidColor ||
            (camera->clearFlags == CameraClearFlags::Skybox && !skybox)) {
            const Color bg =
                camera->clearFlags == CameraClearFlags::Skybox ? settings.fogColor : camera->backgroundColor;
            glClearColor(bg.x, bg.y, bg.z, 1.0f);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        // The previous camera's drawing may have turned depth writing off, and the depth clear
        // would then do nothing.
        glDepthMask(GL_TRUE);
        if (clear) glClear(clear);

        // The sky after the opaque world, on the far plane behind it: its per-pixel gradient is
        // worked out only where no geometry covers it, which on a road view is a small part.
        auto drawSky = [&] {
            const Material& sky = *settings.skybox;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            if (!r.SkyProgram()) return;
            glUseProgram(r.sky.id);
            // Direction only: a view without the camera's position.
            Mat4 rotationOnly = view;
            // Column 3 holds the view's translation. With it replaced, the inverse turns a screen
            // position into a direction that does not depend on where the camera stands.
            rotationOnly[3] = Vec4(0, 0, 0, 1);
            const Mat4 inv = glm::inverse(proj * rotationOnly);
            glUniformMatrix4fv(r.sky.U("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inv));
            glUniform1i(r.sky.U("uOrthographic"), camera->orthographic ? 1 : 0);
            glUniform3fv(r.sky.U("uTop"), 1, glm::value_ptr(Vec3(sky.SkyTop())));
            glUniform3fv(r.sky.U("uHorizon"), 1, glm::value_ptr(Vec3(sky.SkyHorizon())));
            glUniform3fv(r.sky.U("uBottom"), 1, glm::value_ptr(Vec3(sky.SkyBottom())));
            glUniform1f(r.sky.U("uExponent"), sky.SkyExponent());
            glBindVertexArray(r.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(0);
            ++stats.drawCalls;
        };

        // Gather.
        r.items.clear();
        // The draw items hold bare mesh pointers, while EnsureMesh needs a shared one. This map
        // leads from the one to the other and keeps each drawn mesh, including a chosen level of
        // detail, alive until the camera is finished.
        std::unordered_map<const Mesh*, std::shared_ptr<Mesh>> usedMeshes;
        const Frustum frustum = Frustum::FromMatrix(viewProj);
        for (MeshRenderer* mr : RenderRegistry<MeshRenderer>::Items()) {
            const MeshPtr& m = mr->GetMesh();
            // Must come before the index check and the bounds, both of which read what Build
            // produces.
            if (m) m->Build();  // a mesh made on first need
            if (!m || m->indices.empty()) continue;
            const Mat4& model = mr->GetTransform().LocalToWorldMatrix();
            const Bounds& bounds = m->GetBounds();
            // The columns of the matrix are the scaled axes, so their lengths are the scales. The
            // largest is taken, so that the sphere still encloses a mesh stretched along one axis.
            const float scale = std::max(
                {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            const Vec3 centre = Vec3(model * Vec4(bounds.Center(), 1.0f));
            // Half the diagonal of the bounds, scaled. Bounds of size 2, 2, 1 have a diagonal of
            // 3, so at a scale of 2 the radius is 1.5 * 2 = 3.
            const float radius = glm::length(bounds.Size()) * 0.5f * scale;
            if (!frustum.IntersectsSphere(centre, radius)) {
                ++stats.culled;
                continue;
            }
            // Chooses the level of detail by the pixels the sphere's diameter covers. The distance
            // is taken to the near side of the sphere, not to its centre, so a large mesh close to
            // the camera is not judged too small.
            const MeshPtr& drawn =
                m->lods.empty()
                    ? m
                    : LodForScreenSize(m, camera->PixelsCovered(
                                              2.0f * radius, glm::dot(centre - camPos, camForward) - radius));
            // Depth along the view direction of the object's origin, not of its bounds. It goes
            // into the draw item for BuildDrawBatches.
            const float depth = glm::dot(Vec3(model[3]) - camPos, camForward);
            // A submesh without a material is not drawn, nor is a material without a submesh.
            const int slots = std::min(drawn->SubMeshCount(), mr->MaterialCount());
            for (int s = 0; s < slots; ++s) {
                const Material* mat = mr->MaterialAt(s).get();
                if (!mat || mat->Kind() == ShaderKind::Skybox) continue;
                if (drawn->GetSubMesh(s).indexCount == 0) continue;
                r.items.push_back(DrawItem{drawn.get(), s, mat, model, mr->InstanceColor(), depth});
            }
            usedMeshes.emplace(drawn.get(), drawn);
        }
        BuildDrawBatches(r.items, r.batches);

        // Filled only after the batches are built, because a batch refers to its instances by
        // position: instance i must be item i in the order the list has now.
        r.instances.resize(r.items.size());
        for (size_t i = 0; i < r.items.size(); ++i) {
            std::copy(glm::value_ptr(r.items[i].model), glm::value_ptr(r.items[i].model) + 16,
                      r.instances[i].model);
            std::copy(glm::value_ptr(r.items[i].color), glm::value_ptr(r.items[i].color) + 4,
                      r.instances[i].tint);
        }
        glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
        // One upload serves both the opaque and the transparent pass. Giving the buffer new
        // storage lets the driver keep the old contents for draws still in progress.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.instances.size() * sizeof(InstanceData)),
                     r.instances.empty() ? nullptr : r.instances.data(), GL_STREAM_DRAW);

        // A new number makes every program's stored pass out of date, so each uploads this
        // camera's uniforms on its first use and not again until the next camera. Programs start
        // at -1, which the counter never equals.
        ++r.cameraPass;
        // The lower limit avoids a division by zero when the fog starts and ends at the same
        // distance. A fog from 50 to 250 has a span of 200 and uploads 1 / 200 = 0.005.
        const float fogSpan = std::max(settings.fogEndDistance - settings.fogStartDistance, 1e-4f);
        // The program for a batch, with this camera's uniforms given the first time it is used.
        auto useMeshProgram = [&](GlShaders::MeshVariant variant) -> Program* {
            Program* built = r.MeshProgram(variant);
            if (!built) return nullptr;
            Program& p = *built;
            glUseProgram(p.id);
            if (p.cameraPass == r.cameraPass) return &p;
            p.cameraPass = r.cameraPass;
            glUniformMatrix4fv(p.U("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProj));
            if (variant.fog) {
                glUniformMatrix4fv(p.U("uView"), 1, GL_FALSE, glm::value_ptr(view));
                glUniform2f(p.U("uFog"), settings.fogEndDistance, 1.0f / fogSpan);
                glUniform3fv(p.U("uFogColor"), 1, glm::value_ptr(Vec3(settings.fogColor)));
            }
            if (variant.lit) {
                glUniform3fv(p.U("uToLight"), 1, glm::value_ptr(toLight));
                glUniform3fv(p.U("uLightColor"), 1, glm::value_ptr(lightColor));
                glUniform3fv(p.U("uAmbient"), 1, glm::value_ptr(Vec3(settings.ambientLight)));
            }
            if (variant.textured) glUniform1i(p.U("uTexture"), 0);
            return &p;
        };

        // Draws the batches of one kind, in list order. It runs twice for each camera, so that the
        // sky and the labels fall between the opaque and the transparent surfaces.
        auto drawBatches = [&](bool transparent) {
            Impl::BatchState(transparent);
            for (const DrawBatch& b : r.batches) {
                if (b.transparent != transparent) continue;
                MeshGpu& g = r.EnsureMesh(usedMeshes.at(b.mesh));
                const Material& mat = *b.material;
                TextureGpu& texture = r.EnsureTexture(mat.Texture());
                GlShaders::MeshVariant variant;
                variant.lit = mat.Kind() != ShaderKind::Unlit;
                // Tells the fallback from a real picture by address. A material whose texture is
                // missing then uses the untextured variant, with no sampling at all.
                variant.textured = &texture != &r.white;
                variant.fog = settings.fog;
                // Asked only for lit materials, so an unlit one never selects a variant that the
                // warm-up leaves out.
                variant.flatFaces = variant.lit && b.mesh->HasFlatFaces(b.subMesh);
                Program* program = useMeshProgram(variant);
                if (!program) continue;
                Program& p = *program;
                if (p.color != mat.GetColor()) {
                    p.color = mat.GetColor();
                    glUniform4fv(p.U("uColor"), 1, glm::value_ptr(p.color));
                }
                const Vec3 emission = mat.IsKeywordEnabled("_EMISSION") ? Vec3(mat.Emission()) : Vec3(0.0f);
                if (p.emission != emission) {
                    p.emission = emission;
                    glUniform3fv(p.U("uEmission"), 1, glm::value_ptr(emission));
                }
                if (variant.textured) r.BindTexture(texture, true);
                glBindVertexArray(g.vao);
                glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
                // The instance pointers are part of the mesh's own vertex array, and other batches
                // and cameras move them, so they are set again before every draw.
                SetInstanceAttributes(b.first * sizeof(InstanceData));
                const SubMesh sm = b.mesh->GetSubMesh(b.subMesh);
                glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                                        reinterpret_cast<const void*>(static_cast<size_t>(sm.indexStart) * 4),
                                        static_cast<GLsizei>(b.count));
                ++stats.drawCalls;
                ++stats.batches;
                stats.instances += static_cast<int>(b.count);
                stats.triangles += static_cast<long long>(sm.indexCount / 3) * b.count;
            }
            glBindVertexArray(0);
        };
        drawBatches(false);
        if (skybox) drawSky();

        // World labels: blended over the opaque world, farthest first, one draw per atlas run.
        {
            struct LabelRef {
                WorldLabel* label;
                float depth;
            };
            std::vector<LabelRef> labels;
            for (WorldLabel* l : RenderRegistry<WorldLabel>::Items()) {
                // Written as a negation so that a size of NaN is rejected along with zero and
                // negative ones.
                if (l->text.empty() || !(l->size > 0)) continue;
                labels.push_back({l, glm::dot(l->GetTransform().Position() - camPos, camForward)});
            }
            // A stable sort keeps labels of equal depth in registry order, so that their overlap
            // does not change from frame to frame while that order stays the same.
            std::stable_sort(labels.begin(), labels.end(),
                             [](const LabelRef& a, const LabelRef& b) { return a.depth > b.depth; });
            r.sprites.clear();
            // A stretch of neighbouring quads that share an atlas and can go out in one draw. Runs
            // are made in drawing order and may cross from one label into the next. The same atlas
            // can appear in several runs, since gathering them together would break the order from
            // far to near.
            struct Run {
                const ImagePtr* atlas;
                size_t firstQuad, quadCount;
            };
            std::vector<Run> runs;
            std::deque<ImagePtr> atlases;  // stable addresses for the runs
            const Vec3 camRight = ct.Right(), camUp = ct.Up();
            const float nearPlane = camera->nearClipPlane;
            // Moves a point towards the camera by `pull` along its own view ray, so it stays on the
            // same pixel but in front of a surface it would otherwise sink into.
            auto pulled = [&](const Vec3& p, float pull) {
                // View rays are parallel in an orthographic camera, so a shift straight back keeps
                // the pixel.
                if (camera->orthographic) return p - camForward * pull;
                const float depth = glm::dot(p - camPos, camForward);
                if (!(depth > nearPlane)) return p;
                // Scales the distance from the camera, and stops at twice the near plane so that
                // the text is not clipped. At depth 10 a pull of 2 keeps 0.8 of the way. At depth
                // 0.5 with the near plane at 0.3, the inner minimum is 0.5 itself and the point
                // stays where it is.
                const float keep = std::max(depth - pull, std::min(depth, nearPlane * 2.0f)) / depth;
                return camPos + (p - camPos) * keep;
            };
            for (const LabelRef& ref : labels) {
                WorldLabel& l = *ref.label;
                const ShapedText& shaped = l.Shaped(*textShaper);
                if (shaped.quads.empty()) continue;
                const Transform& t = l.GetTransform();
                Vec3 right, up;
                if (l.billboard) {
                    // A billboard takes its axes from the camera and only its scale from its own
                    // transform, so its rotation has no effect.
                    const Vec3 s = t.LossyScale();
                    right = camRight * s.x;
                    up = camUp * s.y;
                } else {
                    right = t.TransformVector(Vec3(1, 0, 0));
                    up = t.TransformVector(Vec3(0, 1, 0));
                }
                const float lineHeight = l.size * glm::length(up);
                // Below about a dozen pixels thin glyphs start to fall between samples: fade out.
                Color colour = l.color;
                const float pixels = camera->PixelsCovered(lineHeight, std::max(ref.depth, nearPlane));
                const float fade = std::clamp((pixels - 5.0f) / 9.0f, 0.0f, 1.0f);
                if (fade <= 0.0f) continue;
                colour.w *= fade;
                const float pull = lineHeight * 0.75f;
                // Shifts the text so that its anchor falls on the label's position. For bounds
                // from 0 to 4, centred text moves by -2, left-aligned by 0 and right-aligned by
                // -4. The vertical shift below centres the text in every case.
                float ox = -(shaped.boundsMin.x + shaped.boundsMax.x) * 0.5f;
                if (l.alignment == WorldLabel::Alignment::Left) ox = -shaped.boundsMin.x;
                if (l.alignment == WorldLabel::Alignment::Right) ox = -shaped.boundsMax.x;
                const float oy = -(shaped.boundsMin.y + shaped.boundsMax.y) * 0.5f;
                const Vec3 origin = t.Position();
                auto pushGlyphs = [&](Vec2 offset, const Color& c) {
                    for (const ShapedGlyph& q : shaped.quads) {
                        const ImagePtr* page = shaped.Page(q.page);
                        if (!page) continue;
                        // A new run starts only when the page differs from that of the last quad
                        // pushed, so an outline and its text share a run when they use the same
                        // page. The pointer is taken from the deque because push_back there leaves
                        // existing elements in place.
                        if (runs.empty() || runs.back().atlas->get() != page->get()) {
                            atlases.push_back(*page);
                            runs.push_back(Run{&atlases.back(), r.sprites.size() / 4, 0});
                        }
                        const float x0 = q.min.x + ox + offset.x, x1 = q.max.x + ox + offset.x;
                        const float y0 = q.min.y + oy + offset.y, y1 = q.max.y + oy + offset.y;
                        // Corners run from upper left to upper right, lower right and lower left.
                        // The uv list follows the same order, with uvMin at the upper left.
                        const Vec3 p[4] = {pulled(origin + right * x0 + up * y1, pull),
                                           pulled(origin + right * x1 + up * y1, pull),
                                           pulled(origin + right * x1 + up * y0, pull),
                                           pulled(origin + right * x0 + up * y0, pull)};
                        const Vec2 uv[4] = {q.uvMin, Vec2(q.uvMax.x, q.uvMin.y), q.uvMax,
                                            Vec2(q.uvMin.x, q.uvMax.y)};
                        PushQuad(r.sprites, p, uv, c);
                        ++runs.back().quadCount;
                    }
                };
                if (l.outlineWidth > 0) {
                    // Copies round the glyph, under it, make the rim: eight for a thin one; a broad
                    // one takes sixteen and an inner ring of eight, or its edge turns scalloped.
                    Color rim = l.outlineColor;
                    // The rim fades with the text, or a distant label would leave its outline
                    // behind.
                    rim.w *= fade;
                    const float w = l.outlineWidth * l.size;
                    // About the square root of one half, so the diagonal copies lie at the same
                    // distance w as the straight ones.
                    constexpr float Diagonal = 0.7071f;
                    const Vec2 around[8] = {{w, 0},
                                            {-w, 0},
                                            {0, w},
                                            {0, -w},
                                            {w * Diagonal, w * Diagonal},
                                            {-w * Diagonal, w * Diagonal},
                                            {w * Diagonal, -w * Diagonal},
                                            {-w * Diagonal, -w * Diagonal}};
                    for (const Vec2& o : around) pushGlyphs(o, rim);
                    if (l.outlineWidth > 0.1f) {
                        constexpr float Step = 0.39269908f;  // a sixteenth of a turn
                        // Odd steps fall halfway between the eight directions already drawn, at
                        // 22.5 degrees, 67.5 and so on. Together with the half-width ring that
                        // makes 24 copies under the text.
                        for (int i = 1; i < 16; i += 2)
                            pushGlyphs(Vec2(std::cos(Step * i), std::sin(Step * i)) * w, rim);
                        for (const Vec2& o : around) pushGlyphs(o * 0.5f, rim);
                    }
                }
                // Pushed last, because the quads blend in list order and the text must cover its
                // rim.
                pushGlyphs(Vec2(0), colour);
            }
            if (!r.sprites.empty()) {
                r.EnsureSpriteIndices(r.sprites.size() / 4);
                glBindVertexArray(r.spriteVao);
                glBindBuffer(GL_ARRAY_BUFFER, r.spriteVbo);
                glBufferData(GL_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(r.sprites.size() * sizeof(SpriteVertex)),
                             r.sprites.data(), GL_STREAM_DRAW);
                glUseProgram(r.sprite.id);
                glUniformMatrix4fv(r.sprite.U("uMatrix"), 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniform1i(r.sprite.U("uTexture"), 0);
                glEnable(GL_DEPTH_TEST);
                // Labels test depth, so opaque geometry in front hides them, but they do not write
                // it. Overlapping copies of a glyph would otherwise reject each other, and
                // transparent surfaces drawn later could be cut away.
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                for (const Run& run : runs) {
                    if (run.quadCount == 0) continue;
                    // EnsureTexture may leave another texture bound after an upload, so the bind
                    // has to take its result.
                    r.BindTexture(r.EnsureTexture(*run.atlas), false);
                    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                                   reinterpret_cast<const void*>(run.firstQuad * 6 * sizeof(uint32_t)));
                    ++stats.drawCalls;
                    stats.labelGlyphs += static_cast<int>(run.quadCount);
                }
                glBindVertexArray(0);
            }
        }

        drawBatches(true);
        glDepthMask(GL_TRUE);
    }

    // The interface, over everything.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    if (ui && !ui->quads.empty()) {
        // The interface list is laid out for a screen size of its own and is stretched to the
        // drawable. A list that gives no size is taken to be in drawable pixels.
        const float listW =
            ui->screenWidth > 0 ? static_cast<float>(ui->screenWidth) : static_cast<float>(width);
        const float listH =
            ui->screenHeight > 0 ? static_cast<float>(ui->screenHeight) : static_cast<float>(height);
        r.sprites.clear();
        for (const UiQuad& q : ui->quads) {
            const Vec3 p[4] = {Vec3(q.corners[0], 0), Vec3(q.corners[1], 0), Vec3(q.corners[2], 0),
                               Vec3(q.corners[3], 0)};
            const Vec2 uv[4] = {q.uv[0], q.uv[1], q.uv[2], q.uv[3]};
            PushQuad(r.sprites, p, uv, q.color);
        }
        BuildUiBatches(*ui, r.uiBatches);
        // One sprite quad is pushed for each interface quad in the same order, so a batch's first
        // quad indexes the list and the buffer alike.
        r.EnsureSpriteIndices(ui->quads.size());
        glBindVertexArray(r.spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.sprites.size() * sizeof(SpriteVertex)),
                     r.sprites.data(), GL_STREAM_DRAW);
        glUseProgram(r.sprite.id);
        // Bottom and top are swapped, which puts the origin at the upper left with y growing
        // downwards, as the list has it.
        const Mat4 ortho = glm::ortho(0.0f, listW, listH, 0.0f, -1.0f, 1.0f);
        glUniformMatrix4fv(r.sprite.U("uMatrix"), 1, GL_FALSE, glm::value_ptr(ortho));
        glUniform1i(r.sprite.U("uTexture"), 0);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that it adds up as coverage. A quad of alpha 0.5 over an
        // opaque pixel leaves 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75 and a
        // see-through pixel.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const float sx = static_cast<float>(width) / listW, sy = static_cast<float>(height) / listH;
        for (const UiBatch& b : r.uiBatches) {
            // A clip with no width means that the batch is not clipped, whereas a width with no
            // height means that nothing of it shows.
            if (b.clip.z > 0) {
                if (b.clip.w <= 0) continue;  // clipped to nothing
                const int x0 = static_cast<int>(std::nearbyint(b.clip.x * sx));
                const int y0 = static_cast<int>(std::nearbyint(b.clip.y * sy));
                // The far edges are rounded on their own and the size is taken from the
                // difference, so neighbouring clips meet with neither a gap nor an overlap. At a
                // scale of 1.5, a clip from 1 to 2 covers pixels 2 to 3 and the next one starts at
                // 3.
                const int x1 = static_cast<int>(std::nearbyint((b.clip.x + b.clip.z) * sx));
                const int y1 = static_cast<int>(std::nearbyint((b.clip.y + b.clip.w) * sy));
                glEnable(GL_SCISSOR_TEST);
                // GL measures the scissor from the bottom of the drawable and the list from the
                // top. With a height of 720 and a lower edge at 100, the box starts at 620.
                glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            r.BindTexture(r.EnsureTexture(ui->quads[b.first].texture), false);
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<size_t>(b.first) * 6 * sizeof(uint32_t)));
            ++stats.drawCalls;
        }
        stats.uiQuads = static_cast<int>(ui->quads.size());
        glBindVertexArray(0);
        glDisable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_TRUE);
    // The first frame is the first picture: nothing may hold it back.
    if (r.frame > 1) r.WarmUpStep();
    // Taken after the warm-up step, so a program built by that step counts in this frame's stats.
    stats.meshUploads = r.meshUploads - meshUploads;
    stats.textureUploads = r.textureUploads - textureUploads;
    stats.programsBuilt = r.programsBuilt - programsBuilt;
}

// True once every step has run and the warm-up objects are freed. Steps are taken only inside
// Render, one a frame from the second frame on, so waiting for this without rendering would never
// end.
bool Renderer::WarmedUp() const {
    return impl->warm.step >= Impl::WarmUpSteps;
}

// Blocks until the GPU has completed every command given so far. It acts on whichever context is
// current and does not make this renderer's own current.
void Renderer::Finish() const {
    glFinish();
}

// Reads the current framebuffer back into a new image. It waits for pending drawing to finish,
// since glReadPixels returns the pixels themselves. A drawable without area gives an empty image
// and makes no GL call.
Image Renderer::Screenshot() const {
    const int w = gl.DrawableWidth(), h = gl.DrawableHeight();
    Image out(std::max(w, 0), std::max(h, 0));
    if (out.Empty()) return out;
    std::vector<uint8_t> raw(out.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom to top; images top to bottom.
    const size_t row = static_cast<size_t>(w) * 4;
    // Row y of the image comes from row h - 1 - y of the buffer: with three rows, image row 0
    // takes buffer row 2.
    for (int y = 0; y < h; ++y)
        std::copy(raw.begin() + static_cast<long>(static_cast<size_t>(h - 1 - y) * row),
                  raw.begin() + static_cast<long>(static_cast<size_t>(h - y) * row),
                  out.pixels.begin() + static_cast<long>(static_cast<size_t>(y) * row));
    // World labels and transparent batches blend alpha with the same factors as colour, which can
    // leave it below full. Every fourth byte is set to 255 so that the picture is opaque.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    out.debugName = "screenshot";
    out.Touch();
    return out;
}

}  // namespace Engine
