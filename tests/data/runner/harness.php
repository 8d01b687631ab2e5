<?php
// Runs the four generated classes the way the runner does (their text is evaluated) and prints
// what they did as JSON. Arguments: the folder holding the generated windows-1251 files and a
// UTF-8 JSON request: {"self": respondent, "users": [profiles], "groups": [scale groups]}.
// A respondent or profile: {"id", "role", "goal", "scales": {name: value}}.

require __DIR__ . '/stubs.php';

$warnings = array();
set_error_handler(function ($severity, $message, $file, $line) use (&$warnings) {
    $warnings[] = "$message (line $line)";
    return true;
});

// The generated files and the runner speak windows-1251; the test speaks UTF-8.
function recode($value, $from, $to)
{
    if (is_string($value)) {
        return iconv($from, $to, $value);
    }
    if (is_array($value)) {
        $out = array();
        foreach ($value as $key => $item) {
            $out[is_string($key) ? iconv($from, $to, $key) : $key] = recode($item, $from, $to);
        }
        return $out;
    }
    return $value;
}

function respondent($data)
{
    $user = new User();
    $user->id = $data['id'];
    $user->role = $data['role'] ?? 'user';
    $user->current_goal = $data['goal'] ?? null;
    $user->Goal = new Goal();
    $user->Goal->name = $data['goal'] ?? null;
    $user->scales = $data['scales'] ?? array();
    return $user;
}

$folder = $argv[1];
$request = recode(json_decode(file_get_contents($argv[2]), true), 'UTF-8', 'CP1251');
foreach (array('DBUtils', 'ScaleProvider', 'Comparer', 'Interpreter') as $class) {
    eval(file_get_contents("$folder/$class.php"));
}

$out = array();
$controller = new Controller();
$controller->ScaleProvider = new ScaleProvider();
$controller->GoalProvider = new GoalProvider();
$controller->session = new Session();

DBUtils::init_scales($controller);
DBUtils::init_goals($controller);
$out['records'] = array();
foreach (Runner::$saved as $record) {
    $row = array(get_class($record), $record->name, $record->caption);
    if ($record instanceof Goal) {
        $row[] = $record->parent === null ? null : $record->parent->name;
    }
    $out['records'][] = $row;
}
// A second run finds every record made by the first.
DBUtils::init_scales($controller);
DBUtils::init_goals($controller);
$out['recordsAfterRerun'] = count(Runner::$saved);

$provider = $controller->ScaleProvider;
$out['scales'] = $provider->scales;
$out['counts'] = array();
foreach ($request['groups'] ?? array() as $group) {
    $out['counts'][$group] = $provider->scales_count($group);
}
$out['ranges'] = array();
$out['byName'] = array();
$out['byCaption'] = array();
foreach ($provider->scales as $name => $definition) {
    $name = (string) $name;
    $out['ranges'][$name] = array($provider->get_low_min_value($name), $provider->get_low_max_value($name),
        $provider->get_avg_min_value($name), $provider->get_avg_max_value($name),
        $provider->get_high_min_value($name), $provider->get_high_max_value($name));
    $byName = $provider->get_scale_by_name($name);
    $out['byName'][$name] = $byName === null ? null : $byName->caption;
    $byCaption = $provider->get_scale_by_caption($definition[0]);
    $out['byCaption'][$name] = $byCaption === null ? null : $byCaption->name;
}
$provider->init($controller);
$out['session'] = $controller->session->data;

$self = respondent($request['self'] ?? array('id' => 0));
foreach ($request['users'] ?? array() as $data) {
    Runner::$users[] = respondent($data);
}
$out['matches'] = array();
foreach (Comparer::get_matches($self) as $profile) {
    $out['matches'][] = $profile->id;
}
$out['match'] = array();
foreach (Runner::$users as $user) {
    $out['match']['u' . $user->id] = Comparer::matches($self, $user);
}
// What the interpreter's calculations ran, apart from the comparer's.
Runner::$touched = array();
$out['forTarget'] = array();
foreach (Runner::$users as $user) {
    $out['forTarget']['u' . $user->id] = Interpreter::for_target($self, $user);
}
$out['forSelf'] = Interpreter::for_self($self->current_goal, $self);
$out['touched'] = Runner::$touched;
$out['problems'] = Runner::$problems;
$out['warnings'] = $warnings;

$out = recode($out, 'CP1251', 'UTF-8');
// Each scale's definition also as PHP's own JSON text, which keeps the order of its keys.
$out['definitions'] = array();
foreach ($out['scales'] as $name => $definition) {
    $out['definitions'][(string) $name] = json_encode($definition, JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES);
}
echo json_encode($out, JSON_PRESERVE_ZERO_FRACTION);
