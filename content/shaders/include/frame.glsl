// What the engine tells every shader about the view and the light. Mirrors `FrameUniforms`. Colours are linear.
layout(std140) uniform Frame {
    mat4 viewProjection;
    mat4 inverseViewProjection;
    mat4 worldToShadow;
    vec4 cameraPosition; // w: seconds of scaled time
    vec4 sunDirection;   // towards the sun
    vec4 sunLight;
    vec4 ambientSky;
    vec4 ambientGround;
    vec4 skyZenith;      // w: cloud cover
    vec4 skyHorizon;
    vec4 fogShape;       // x: start in metres, y: density per metre
    vec4 shadowShape;    // x: strength, y: a texel in the map, z: a texel in metres, w: bias in map depth
};

// A gamma of 2 stands in for the sRGB curve: it costs one multiplication, and the round trip is exact.
vec3 ToLinear(vec3 srgb) { return srgb * srgb; }
vec3 ToDisplay(vec3 light) { return sqrt(light); }
