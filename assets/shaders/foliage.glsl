// Foliage: bends a plant's sprite from the four values its FoliageWaver
// writes each physics step. Heights are measured from the rotation pivot,
// along the plant (its own turn undone), in world units, so the same shader
// serves batched sprites and meshes alike.
#ifdef VERTEX
in vec3 aPosition;
in vec2 aUv;
in vec4 aColour;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 _MainTex_ST;
uniform vec4 _FoliageShake;                   // under water, skew, bending, speed
uniform vec4 _FoliageZoneApplicationAndTime;  // zone from, zone to, time / 20
uniform vec4 _FoliageRotation;                // pivot x, pivot y, turn
uniform vec4 _FoliageTransformRotation;       // the object's own Euler angles (radians)
out vec2 vUv;
out vec4 vColour;

const float kSkewReach = 0.05;      // world units of lean per unit of skew, at the top of the zone
const float kShakeReach = 0.035;    // world units of the idle shake per unit of bending
const float kWaterSlowdown = 0.45;  // under water the shake is slower and wider
const float kWaterWidening = 1.8;

vec2 turn(vec2 p, float a) {
    float c = cos(a);
    float s = sin(a);
    return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}

void main() {
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColour = aColour;
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec2 pivot = _FoliageRotation.xy;
    float ownTurn = _FoliageTransformRotation.z;
    vec2 local = turn(world.xy - pivot, -ownTurn);

    float zoneFrom = _FoliageZoneApplicationAndTime.x;
    float zoneTo = max(_FoliageZoneApplicationAndTime.y, zoneFrom + 0.001);
    float weight = smoothstep(zoneFrom, zoneTo, local.y);
    weight *= weight;

    float time = _FoliageZoneApplicationAndTime.z * 20.0;
    bool water = _FoliageShake.x > 0.5;
    float speed = _FoliageShake.w * (water ? kWaterSlowdown : 1.0);
    float reach = kShakeReach * _FoliageShake.z * (water ? kWaterWidening : 1.0);
    // The pivot's x puts neighbours out of step.
    float shake = sin(time * speed + pivot.x * 2.3) * reach + sin(time * speed * 1.7 + pivot.x) * reach * 0.35;

    local.x += (_FoliageShake.y * kSkewReach + shake) * weight * max(local.y, 0.0);
    local = turn(local, _FoliageRotation.z * weight);
    world.xy = pivot + turn(local, ownTurn);
    gl_Position = uViewProj * world;
}
#endif
#ifdef FRAGMENT
in vec2 vUv;
in vec4 vColour;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColour;
void main() { fragColour = texture(_MainTex, vUv) * vColour * _Color; }
#endif
