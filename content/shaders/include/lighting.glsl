// Sun, sky light, shadows, fog and the tone curve, for shaders of things in the world.
#pragma keyword SHADOWS
#pragma keyword SOFT_SHADOWS
#pragma keyword AREA_SHADOWS areaShadows
#pragma keyword HIGHLIGHT

vec3 AmbientLight(vec3 normal) { return mix(ambientGround.rgb, ambientSky.rgb, normal.y * 0.5 + 0.5); }

// Rises faster than the cosine, so that faces at a slant to the sun still read as sunlit.
float SunFacing(vec3 normal) {
    float facing = max(dot(normal, sunDirection.xyz), 0.0);
    return facing * (1.35 - 0.35 * facing);
}

float FogAmount(float metres) {
    float depth = max(metres - fogShape.x, 0.0) * fogShape.y;
    float haze = depth * (0.6 + 0.4 * depth);
    return haze / (1.0 + haze);
}

// Leaves the palette as it is painted and rolls off only what is brighter than the knee.
vec3 ToneCurve(vec3 light) {
    const float knee = 0.7;
    vec3 over = max(light - knee, 0.0);
    return light - over + over * (1.0 - knee) / (over + 1.0 - knee);
}

#ifdef HIGHLIGHT
// The highlight view: how far it has faded in (0 to 1), and its ring, in square metres from the camera.
uniform float highlightBlend;
uniform float highlightRing;

// Behind what the highlight view draws, the world greys and dims as its ring sweeps out from the camera, a faint
// bright band at the ring's front.
vec3 HighlightFade(vec3 shown, float metres) {
    float radius = sqrt(max(highlightRing, 0.0));
    float reached = 1.0 - smoothstep(radius - 6.0, radius, metres);
    float front = smoothstep(radius - 4.0, radius - 1.0, metres) * (1.0 - smoothstep(radius - 1.0, radius, metres));
    float fade = clamp(highlightBlend, 0.0, 1.0);
    vec3 grey = vec3(dot(shown, vec3(0.3, 0.59, 0.11))) * 0.55;
    return mix(shown, grey, 0.75 * fade * reached) + vec3(0.25 * fade * front);
}
#endif

// From the light that leaves a surface, `metres` away, to the colour on the screen.
vec3 Finish(vec3 light, float metres) {
    vec3 shown = mix(ToDisplay(ToneCurve(light)), ToDisplay(skyHorizon.rgb), FogAmount(metres));
#ifdef HIGHLIGHT
    shown = HighlightFade(shown, metres);
#endif
    return shown;
}

// Where a point lies in the shadow map. Lifting it off the surface keeps the surface from shading itself.
vec3 ShadowPoint(vec3 world, vec3 normal) {
    vec3 point = (worldToShadow * vec4(world + normal * (1.4 * shadowShape.z), 1.0)).xyz;
    return vec3(point.xy, point.z - shadowShape.w);
}

#ifdef FRAGMENT
// The share of the sun that a baked area picture leaves, for the shaders that sample one while there is no shadow
// map.
float bakedSunlight = 1.0;

#ifdef AREA_SHADOWS
// Each world cell's baked picture of the ground: its alpha is the sunlight that the buildings leave, 127 for all of
// it. The matrix names the slice of each cell round the grid's focus, and holds the focus and, at (3, 0), 1 once it
// is set.
uniform highp sampler2DArray areaTexture;
uniform mat4 areaSliceMatrix;

float AreaSunlight(vec2 xz) {
    if (areaSliceMatrix[0][3] < 0.5) {
        return 1.0;
    }
    vec2 cell = floor(xz / 150.0);
    ivec2 near = ivec2(cell - vec2(areaSliceMatrix[2][3], areaSliceMatrix[3][3])) + 1;
    if (any(lessThan(near, ivec2(0))) || any(greaterThan(near, ivec2(2)))) {
        return 1.0;
    }
    float slice = areaSliceMatrix[near.y][near.x];
    float stored = texture(areaTexture, vec3(xz / 150.0 - cell, slice)).a;
    return clamp(stored * 255.0 / 127.0, 0.0, 1.0);
}
#else
float AreaSunlight(vec2 xz) { return 1.0; }
#endif

#ifdef SHADOWS
uniform highp sampler2DShadow shadowMap;

float SunVisibility(vec3 point) {
#ifdef SOFT_SHADOWS
    vec2 spread = vec2(0.5, -0.5) * shadowShape.y;
    float lit = 0.25 * (texture(shadowMap, vec3(point.xy + spread.xx, point.z)) +
                        texture(shadowMap, vec3(point.xy + spread.xy, point.z)) +
                        texture(shadowMap, vec3(point.xy + spread.yx, point.z)) +
                        texture(shadowMap, vec3(point.xy + spread.yy, point.z)));
#else
    float lit = texture(shadowMap, point);
#endif
    vec3 fromMiddle = abs(point * 2.0 - 1.0);
    float edgeFade = clamp((1.0 - max(length(fromMiddle.xy), fromMiddle.z)) * 7.0, 0.0, 1.0);
    return 1.0 - (1.0 - lit) * edgeFade * shadowShape.x;
}
#else
float SunVisibility(vec3 point) { return bakedSunlight; }
#endif

// Where the headlights of the machine in play point, set by its lamps; far outside the world while they are off, and
// unset (zero) before any machine has lamps. The direction is the level way that they shine, zero while unknown.
uniform vec4 headlightPosition;
uniform vec4 headlightDirection;

// The warm pool of light that the headlights throw on what lies ahead, strongest where it faces up. It stretches
// along the way that they shine: it fades in over the first metres in front of the machine (which stands 16 m behind
// the point), is at its brightest about the point, where it lights level ground about twice as strongly as the noon
// sun so that it reads on dark asphalt, and fades out 48 m ahead; it widens as it goes, with soft sides. Without a
// direction it is a small round pool about the point.
vec3 HeadlightPool(vec3 world, vec3 normal) {
    vec3 offset = world - headlightPosition.xyz;
    vec2 way = headlightDirection.xz;
    float along = dot(offset.xz, way);
    float across = length(offset.xz - way * along);
    float ahead = smoothstep(-13.0, -3.0, along) * (1.0 - smoothstep(2.0, 32.0, along));
    float halfWidth = 2.0 + 0.22 * max(along + 12.0, 0.0);
    float beam = ahead * (1.0 - smoothstep(0.25 * halfWidth, halfWidth, across));
    float pool = beam * (1.0 - smoothstep(1.5, 5.0, abs(offset.y))) *
                 step(0.001, dot(headlightPosition, headlightPosition));
    return vec3(1.0, 0.9, 0.72) * (pool * (0.35 + 0.65 * max(normal.y, 0.0)) * 2.2);
}

// x: the sun's height, y: the light's strength, z: 1 at night, w: how wet the rain has made the world.
uniform vec4 skyParams;

// The site round the machine in play, seen from just above it, as it was on the screen; 1 in `reflectionShown` once
// there is one to show. A value rather than a keyword: one program draws before the cube's first face and after.
uniform samplerCube reflectionCube;
uniform float reflectionShown;

// What a glossy surface mirrors: the site when there is a cube of it, else the sky's horizon over the ground.
vec3 Mirrored(vec3 normal, vec3 toCamera, float grazing) {
    if (reflectionShown > 0.5) {
        return ToLinear(texture(reflectionCube, reflect(-toCamera, normal)).rgb);
    }
    float mirrorHeight = 2.0 * (1.0 - grazing) * normal.y - toCamera.y;
    return mix(ambientGround.rgb, skyHorizon.rgb, clamp(mirrorHeight * 2.0 + 0.7, 0.0, 1.0));
}

// The colour on the screen of a surface with a linear `albedo`. `surface` holds emission and gloss.
vec3 Shade(vec3 albedo, vec2 surface, vec3 world, vec3 normal, vec3 shadowPoint) {
    vec3 toCamera = cameraPosition.xyz - world;
    float metres = length(toCamera);
    toCamera /= metres;

    // Rain darkens what faces the sky and gives it a sheen.
    float wet = clamp(skyParams.w, 0.0, 1.0) * smoothstep(0.2, 0.8, normal.y);
    albedo *= 1.0 - 0.4 * wet;
    surface.y = max(surface.y, 0.7 * wet);

    vec3 sun = sunLight.rgb * (SunFacing(normal) * SunVisibility(shadowPoint));
    vec3 light = albedo * (AmbientLight(normal) + sun + HeadlightPool(world, normal));

    float gloss = surface.y;
    float aligned = max(dot(normal, normalize(toCamera + sunDirection.xyz)), 0.0);
    float highlight = aligned / (aligned + (1.0 - aligned) * (12.0 + 90.0 * gloss));
    float grazing = 1.0 - max(dot(normal, toCamera), 0.0);
    vec3 mirrored = Mirrored(normal, toCamera, grazing);
    light += gloss * (sun * (0.8 * highlight * highlight) +
                      mirrored * (gloss * (0.08 + 0.5 * grazing * grazing * grazing)));

    return Finish(mix(light, albedo * 1.6, surface.x), metres);
}
#endif
