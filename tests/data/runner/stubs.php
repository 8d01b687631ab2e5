<?php
// The parts of the web runner that the generated classes call, reduced to what a test can watch:
// records are kept in memory, finds answer from them, the session keeps what it is given.

final class Runner
{
    public static $saved = array();
    public static $users = array();
    public static $touched = array();
    public static $problems = array();
}

// Records are found only through bound parameters: a condition given as one text, with the
// values pasted in, is reported as a problem.
function runner_bound_condition($options)
{
    $conditions = $options['conditions'] ?? null;
    if (!is_array($conditions) || !is_string($conditions[0] ?? null)
        || substr_count($conditions[0], '?') !== count($conditions) - 1) {
        Runner::$problems[] = 'condition not parameterised: ' . var_export($conditions, true);
        return null;
    }
    return $conditions;
}

function runner_find_saved($class, $options)
{
    $conditions = runner_bound_condition($options);
    if ($conditions === null) {
        return null;
    }
    // "column = ?"
    $column = trim(strtok($conditions[0], '='));
    foreach (Runner::$saved as $record) {
        if ($record instanceof $class && $record->$column === $conditions[1]) {
            return $record;
        }
    }
    return null;
}

class Scale
{
    public $name;
    public $caption;

    public static function find($what, $options)
    {
        if ($what !== 'first') {
            Runner::$problems[] = "Scale::find('$what')";
        }
        return runner_find_saved('Scale', $options);
    }

    public function save()
    {
        Runner::$saved[] = $this;
    }
}

class Goal
{
    public $name;
    public $caption;
    public $parent;

    public function save()
    {
        Runner::$saved[] = $this;
    }
}

class GoalProvider
{
    public function get_goal_by_name($name)
    {
        return runner_find_saved('Goal', array('conditions' => array('name = ?', $name)));
    }
}

class Session
{
    public $data = array();

    public function set_userdata($values)
    {
        foreach ($values as $key => $value) {
            $this->data[$key] = $value;
        }
    }
}

class Controller
{
    public $ScaleProvider;
    public $GoalProvider;
    public $session;
}

// A respondent, and a profile of the runner's database.
class User
{
    public $id;
    public $role;
    public $sex = 'm';
    public $current_goal;
    public $Goal;
    public $scales = array();

    public function scale_value($name)
    {
        return $this->scales[$name] ?? null;
    }

    // The database holds the profiles of the request; the one query the runner makes of them is
    // the role named by the first parameter, leaving out the id given as the second.
    public static function find($what, $options)
    {
        $conditions = runner_bound_condition($options);
        if ($what !== 'all' || $conditions === null || count($conditions) !== 3) {
            Runner::$problems[] = "User::find('$what') with an unexpected condition";
            return array();
        }
        $found = array();
        foreach (Runner::$users as $user) {
            if ($user->role === $conditions[1] && $user->id != $conditions[2]) {
                $found[] = $user;
            }
        }
        return $found;
    }
}

function scale_caption($name)
{
    return 'caption:' . $name;
}

// Functions for calc elements of the fixtures: they show whether and in which order they ran.
function kv_touch($tag)
{
    Runner::$touched[] = $tag;
    return $tag;
}

function kv_twice($value)
{
    return 2 * $value;
}
